/*
 * Keeps keyframes as a list of times beside a parallel list of values, and samples them into a
 * sink. Each sampler asks span for the neighbouring keys, then blends or steps. Keys must come in
 * ascending time, because span searches by bisection, and with the value type that fits the
 * property, because times_ and the value list share indices.
 */
#include "engine/anim/Track.h"

#include <algorithm>

namespace engine {

Track::Track(std::string path, TrackProperty property) : path_(std::move(path)), property_(property) {}

void Track::addKey(float time, Vec3 value) {
  times_.push_back(time);
  vectors_.push_back(value);
}

void Track::addKey(float time, Quat value) {
  times_.push_back(time);
  rotations_.push_back(glm::normalize(value));
}

void Track::addKey(float time, bool value) {
  times_.push_back(time);
  flags_.push_back(value);
}

Track::Span Track::span(float time) const {
  // With keys at 0, 1 and 3, time 2 gives from 1, to 2, t 0.5.
  auto next = std::upper_bound(times_.begin(), times_.end(), time);
  if (next == times_.begin()) return {0, 0, 0.0f};
  size_t to = static_cast<size_t>(next - times_.begin());
  if (to == times_.size()) return {to - 1, to - 1, 0.0f};
  // upper_bound guarantees times_[to] > time >= times_[to - 1].
  float t = (time - times_[to - 1]) / (times_[to] - times_[to - 1]);
  return {to - 1, to, t};
}

Vec3 Track::vectorAt(float time) const {
  Span s = span(time);
  return glm::mix(vectors_[s.from], vectors_[s.to], s.t);
}

Quat Track::rotationAt(float time) const {
  Span s = span(time);
  return slerp(rotations_[s.from], rotations_[s.to], s.t);
}

bool Track::flagAt(float time) const { return flags_[span(time).from]; }

void Track::apply(float time, PoseSink& sink) const {
  // Without keys, span's index 0 would read past an empty value list.
  if (times_.empty()) return;
  switch (property_) {
    case TrackProperty::Position: sink.setPosition(path_, vectorAt(time)); break;
    case TrackProperty::Rotation: sink.setRotation(path_, rotationAt(time)); break;
    case TrackProperty::Scale: sink.setScale(path_, vectorAt(time)); break;
    case TrackProperty::Active: sink.setActive(path_, flagAt(time)); break;
  }
}

}  // namespace engine
