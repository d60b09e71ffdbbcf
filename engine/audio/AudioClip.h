#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved signed 16-bit samples, mono or stereo. Clips
// are immutable and shared by every source that plays them.
class AudioClip {
 public:
  // `samples` holds `channels` values per frame; `name` is how messages and
  // the trace call the clip (its content-relative path).
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  // Decodes a WAV or OGG file. A ContentError naming `name` when the file is
  // missing, cannot be decoded, or has more than two channels.
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, const std::string& name);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(frames()) / sampleRate_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
