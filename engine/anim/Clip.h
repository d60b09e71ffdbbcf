#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/PoseSink.h"
#include "engine/anim/Track.h"

namespace engine {

class Content;

// Keyframe tracks on the transforms and active flags of an object and its
// descendants. Whether a clip loops is decided by whoever plays it.
//
// File format:
//   {"length": 1.0,                       optional, at least the last key time
//    "tracks": [{"path": "Leaf", "prop": "rotation",
//                "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}
// "prop" is position or scale ([x, y, z]), rotation (Euler degrees [x, y, z]
// or a quaternion [x, y, z, w]) or active (true/false). Key times are
// seconds, not negative, in non-decreasing order.
class Clip {
 public:
  // `file` names the source in error messages.
  static Clip fromJson(const nlohmann::json& doc, const std::string& file);
  // The clip at content path `path`, read once and shared.
  static std::shared_ptr<const Clip> load(Content& content, const std::string& path);

  void addTrack(Track track);
  // Without a length of its own a clip lasts until its last key.
  void setLength(float seconds) { length_ = seconds; }
  float length() const;
  const std::vector<Track>& tracks() const { return tracks_; }

  // Applies every track at `time` (seconds, clamped by the tracks).
  void sample(float time, PoseSink& sink) const;

 private:
  std::vector<Track> tracks_;
  float length_ = -1.0f;
};

}  // namespace engine
