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

// What a sound file's header says, read without decoding its samples.
struct ClipHeader {
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;
};

// Both throw std::runtime_error saying why the file cannot be read.
ClipHeader readClipHeader(const std::filesystem::path& file);
DecodedClip decodeClipFile(const std::filesystem::path& file);

}  // namespace engine
