#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound: interleaved signed 16-bit samples, mono or stereo. Clips are
// immutable and shared by every source that plays them. A clip loaded from
// a file knows its rate, channels and length from the file's header and
// decodes its samples the first time they are asked for: a run that loads
// a level plays few of its sounds, and a headless one none.
class AudioClip {
 public:
  // `samples` holds `channels` values per frame; `name` is how messages and
  // the trace call the clip (its content-relative path).
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  // Reads the header of a WAV or OGG file. A ContentError naming `name` when
  // the file is missing, its header cannot be read, or it has more than two
  // channels.
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, const std::string& name);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::int64_t frames() const { return frames_; }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(frames()) / sampleRate_; }
  // Decoded on the first call. A file whose body does not decode to what its
  // header promised gives no samples (silence), and decodeError() says why.
  const std::vector<std::int16_t>& samples() const;
  // Empty unless decoding was tried and failed.
  const std::string& decodeError() const { return decodeError_; }
  // Decodes now; a ContentError naming the clip when that fails.
  void decode() const;

 private:
  AudioClip(std::string name, std::filesystem::path file, int sampleRate, int channels, std::int64_t frames);

  std::string name_;
  mutable std::filesystem::path file_;  // empty once decoded, or for a clip made from samples
  int sampleRate_;
  int channels_;
  std::int64_t frames_;
  mutable std::vector<std::int16_t> samples_;
  mutable std::string decodeError_;
};

}  // namespace engine
