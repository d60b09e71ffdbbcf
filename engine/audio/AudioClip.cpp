/*
 * Builds validated clips, either from samples in memory or from a sound file. Bad arguments to the
 * constructor raise std::invalid_argument, while load() turns missing files, decoder failures and
 * unsupported channel counts into a ContentError.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/ClipDecoder.h"
#include "engine/core/ContentError.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("audio clip '" + name_ + "': only mono and stereo are supported");
  // Five stereo samples are refused, four make two frames. The channel check above must come
  // first, as it rules out a division by zero.
  if (samples_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not a whole number of frames");
}

namespace {

ContentError clipError(const std::string& name, const std::string& why) {
  return ContentError("audio clip '" + name + "': " + why);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  // The error_code overload makes a failed lookup count as not found instead of throwing a
  // filesystem error.
  if (!std::filesystem::is_regular_file(file, ec)) throw clipError(name, "file not found");
  DecodedClip clip;
  try {
    clip = decodeClipFile(file);
  } catch (const std::runtime_error& e) {
    throw clipError(name, std::string("cannot decode: ") + e.what());
  }
  // Checked before construction so that a bad file is reported as a content error.
  if (clip.channels != 1 && clip.channels != 2)
    throw clipError(name, "has " + std::to_string(clip.channels) + " channels; only mono and stereo are supported");
  return std::make_shared<AudioClip>(name, clip.sampleRate, clip.channels, std::move(clip.samples));
}

}  // namespace engine
