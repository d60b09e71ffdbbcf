/*
 * Builds clips either from samples in memory or from a file's header, leaving the file's body
 * undecoded until samples is first called. A non-empty file_ marks a clip still to be decoded. A
 * failed decode leaves the samples empty and its reason in decodeError_, which decode turns into
 * an exception.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/ClipDecoder.h"
#include "engine/core/ContentError.h"

namespace engine {

namespace {

ContentError clipError(const std::string& name, const std::string& why) {
  return ContentError("audio clip '" + name + "': " + why);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(0), samples_(std::move(samples)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("audio clip '" + name_ + "': only mono and stereo are supported");
  // Three stereo samples would be one and a half frames and are refused; four give two frames.
  if (samples_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not a whole number of frames");
  frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

// Checks nothing itself: load has already checked the header values it passes in.
AudioClip::AudioClip(std::string name, std::filesystem::path file, int sampleRate, int channels, std::int64_t frames)
    : name_(std::move(name)), file_(std::move(file)), sampleRate_(sampleRate), channels_(channels), frames_(frames) {}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, const std::string& name) {
  // With an error code the check does not throw, so a path that cannot be examined also ends as
  // "file not found".
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw clipError(name, "file not found");
  ClipHeader h;
  try {
    h = readClipHeader(file);
  } catch (const std::runtime_error& e) {
    throw clipError(name, std::string("cannot decode: ") + e.what());
  }
  if (h.channels != 1 && h.channels != 2)
    throw clipError(name, "has " + std::to_string(h.channels) + " channels; only mono and stereo are supported");
  if (h.sampleRate <= 0) throw clipError(name, "cannot decode: its header gives no sample rate");
  if (h.frames < 0) throw clipError(name, "cannot decode: its header gives no length");
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<AudioClip>(new AudioClip(name, file, h.sampleRate, h.channels, h.frames));
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  if (file_.empty()) return samples_;
  // Emptied before decoding, so a file that fails is not tried again on the next call. The clear
  // is needed because a moved-from path has no specified value.
  std::filesystem::path file = std::move(file_);
  file_.clear();
  try {
    DecodedClip d = decodeClipFile(file);
    auto decoded = static_cast<std::int64_t>(d.samples.size()) / channels_;
    // The header's values were already given out through frames and length, so a body that differs
    // is dropped rather than adopted.
    if (d.channels != channels_ || d.sampleRate != sampleRate_ || decoded != frames_)
      decodeError_ = "audio clip '" + name_ + "': cannot decode: it holds " + std::to_string(decoded) +
                     " frames where its header promised " + std::to_string(frames_);
    else samples_ = std::move(d.samples);
  } catch (const std::runtime_error& e) {
    decodeError_ = "audio clip '" + name_ + "': cannot decode: " + e.what();
  }
  return samples_;
}

void AudioClip::decode() const {
  samples();
  if (!decodeError_.empty()) throw ContentError(decodeError_);
}

}  // namespace engine
