#pragma once
// Private to engine-audio: turns a sound file into 16-bit samples. The
// desktop build decodes with libsndfile, the web build with stb_vorbis.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct DecodedClip {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved frames
};

// Throws std::runtime_error saying why the file cannot be decoded.
DecodedClip decodeClipFile(const std::filesystem::path& file);

}  // namespace engine
