/*
 * Reads Ogg Vorbis files with stb_vorbis, either just the header data and length or all samples at
 * once.
 */
#include "engine/audio/ClipDecoder.h"

#include <stb_vorbis.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

// The web build's content is Ogg Vorbis only.
ClipHeader readClipHeader(const std::filesystem::path& file) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
  if (!v) throw std::runtime_error("not an Ogg Vorbis file");
  stb_vorbis_info info = stb_vorbis_get_info(v);
  // The length is counted per channel, which makes it the number of frames.
  ClipHeader h{static_cast<int>(info.sample_rate), info.channels,
               static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(v))};
  stb_vorbis_close(v);
  return h;
}

DecodedClip decodeClipFile(const std::filesystem::path& file) {
  int channels = 0;
  int rate = 0;
  short* data = nullptr;
  int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &data);
  if (frames < 0 || !data) throw std::runtime_error("not an Ogg Vorbis file");
  // `frames` is per channel too: 1000 stereo frames copy 2000 values. stb_vorbis allocated `data`,
  // so it is freed here after the copy.
  DecodedClip out{rate, channels, std::vector<std::int16_t>(data, data + std::size_t(frames) * std::size_t(channels))};
  std::free(data);
  return out;
}

}  // namespace engine
