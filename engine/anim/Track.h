#pragma once
#include <string>
#include <vector>

#include "engine/anim/PoseSink.h"
#include "engine/core/Math.h"

namespace engine {

enum class TrackProperty { Position, Rotation, Scale, Active };

// The keyframes of one property of one object. Positions and scales
// interpolate linearly, rotations by slerp along the shorter arc (content
// that turns by more than 180° between two keys needs a key in between),
// and the active flag steps: it holds each key's value until the next key.
// Before the first key the first value holds, after the last the last.
class Track {
 public:
  Track(std::string path, TrackProperty property);

  // Keys are added in time order; the clip reader checks that order.
  void addKey(float time, Vec3 value);
  void addKey(float time, Quat value);
  void addKey(float time, bool value);

  const std::string& path() const { return path_; }
  TrackProperty property() const { return property_; }
  size_t keyCount() const { return times_.size(); }
  float endTime() const { return times_.empty() ? 0.0f : times_.back(); }

  void apply(float time, PoseSink& sink) const;

 private:
  // Index of the key at or before `time` and the fraction towards the next.
  struct Span {
    size_t from;
    size_t to;
    float t;
  };
  Span span(float time) const;
  Vec3 vectorAt(float time) const;
  Quat rotationAt(float time) const;
  bool flagAt(float time) const;

  std::string path_;
  TrackProperty property_;
  std::vector<float> times_;
  // Only the list that matches the property is filled.
  std::vector<Vec3> vectors_;
  std::vector<Quat> rotations_;
  std::vector<bool> flags_;
};

}  // namespace engine
