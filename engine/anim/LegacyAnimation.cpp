/*
 * Plays one named clip at a time; the owner advances the time and then samples the pose. Names and
 * entries are two lists sharing an index, and current_ is an index into both, or -1 when stopped.
 * lastPoseWritten_ links play and sample, so that a finished clip writes its end pose once and
 * then leaves the objects alone.
 */
#include "engine/anim/LegacyAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"

namespace engine {

void LegacyAnimation::addClip(const std::string& name, std::shared_ptr<const Clip> clip, bool loop) {
  if (!clip) throw ContentError("animation clip '" + name + "' is not set");
  int i = find(name);
  if (i >= 0) {
    // Replacing in place keeps the indices, so current_ stays valid; a clip being played goes on
    // with the new data at the same time_.
    entries_[static_cast<size_t>(i)] = {std::move(clip), loop};
    return;
  }
  names_.push_back(name);
  entries_.push_back({std::move(clip), loop});
}

int LegacyAnimation::find(const std::string& name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

bool LegacyAnimation::hasClip(const std::string& name) const { return find(name) >= 0; }

void LegacyAnimation::play(const std::string& name) {
  int i = find(name);
  if (i < 0) throw ContentError("animation has no clip '" + name + "'");
  current_ = i;
  time_ = 0.0f;
  lastPoseWritten_ = false;
}

void LegacyAnimation::stop() {
  current_ = -1;
  lastPoseWritten_ = true;
}

bool LegacyAnimation::isPlaying() const {
  if (current_ < 0) return false;
  const Entry& e = entries_[static_cast<size_t>(current_)];
  return e.loop || time_ < e.clip->length();
}

bool LegacyAnimation::isPlaying(const std::string& name) const { return isPlaying() && current() == name; }

const std::string& LegacyAnimation::current() const {
  static const std::string none;
  return current_ < 0 ? none : names_[static_cast<size_t>(current_)];
}

// Time may pass the end by part of one step, then stands still for a clip that doesn't loop.
void LegacyAnimation::advance(float dt) {
  if (isPlaying()) time_ += dt;
}

void LegacyAnimation::sample(PoseSink& sink) {
  if (current_ < 0) return;
  bool playing = isPlaying();
  // For a clip of length 1 that has reached 1.05, the first sample writes the pose at 1 and sets
  // the flag; later ones return here until play clears it.
  if (!playing && lastPoseWritten_) return;
  const Entry& e = entries_[static_cast<size_t>(current_)];
  float length = e.clip->length();
  float t = e.loop && length > 0 ? std::fmod(time_, length) : std::min(time_, length);
  e.clip->sample(t, sink);
  lastPoseWritten_ = !playing;
}

}  // namespace engine
