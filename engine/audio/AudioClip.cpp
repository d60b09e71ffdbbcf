#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <stdexcept>

#include "engine/core/ContentError.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("audio clip '" + name_ + "': only mono and stereo are supported");
  if (samples_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not a whole number of frames");
}

namespace {

struct SndFile {
  SNDFILE* f = nullptr;
  ~SndFile() {
    if (f) sf_close(f);
  }
};

ContentError clipError(const std::string& name, const std::string& why) {
  return ContentError("audio clip '" + name + "': " + why);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw clipError(name, "file not found");
  SF_INFO info{};
  SndFile in{sf_open(file.c_str(), SFM_READ, &info)};
  if (!in.f) throw clipError(name, std::string("cannot decode: ") + sf_strerror(nullptr));
  if (info.channels != 1 && info.channels != 2)
    throw clipError(name, "has " + std::to_string(info.channels) + " channels; only mono and stereo are supported");

  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> chunk(4096 * static_cast<size_t>(info.channels));
  for (;;) {
    sf_count_t got = sf_readf_short(in.f, chunk.data(), 4096);
    if (got <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  if (sf_error(in.f) != SF_ERR_NO_ERROR) throw clipError(name, std::string("cannot decode: ") + sf_strerror(in.f));
  return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(samples));
}

}  // namespace engine
