#pragma once
// Private to engine/audio: an Ogg Vorbis file's rate, channels and length
// read from its first and last pages, without decoding a sample.
#include <filesystem>
#include <optional>

#include "engine/audio/ClipDecoder.h"

namespace engine {

// Nothing when the file is no Ogg stream; std::runtime_error saying why
// when it is one whose header or last page is not sound (a file cut short
// among them).
std::optional<ClipHeader> readOggVorbisHeader(const std::filesystem::path& file);

}  // namespace engine
