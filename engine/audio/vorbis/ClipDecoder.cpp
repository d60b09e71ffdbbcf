/*
 * Decodes a whole Ogg Vorbis file in one stb_vorbis call and copies the result into a DecodedClip.
 */
#include "engine/audio/ClipDecoder.h"

#include <stb_vorbis.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

// The web build's content is Ogg Vorbis only.
DecodedClip decodeClipFile(const std::filesystem::path& file) {
  int channels = 0;
  int rate = 0;
  short* data = nullptr;
  int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &data);
  if (frames < 0 || !data) throw std::runtime_error("not an Ogg Vorbis file");
  // Frames count per channel: 1000 stereo frames are 2000 samples.
  DecodedClip out{rate, channels, std::vector<std::int16_t>(data, data + std::size_t(frames) * std::size_t(channels))};
  // The decoder allocated this block with malloc.
  std::free(data);
  return out;
}

}  // namespace engine
