#pragma once
#include <map>
#include <string>

#include "engine/anim/PoseSink.h"

// Remembers the last value written for each path and counts the writes.
struct RecordingSink : engine::PoseSink {
  std::map<std::string, engine::Vec3> positions;
  std::map<std::string, engine::Quat> rotations;
  std::map<std::string, engine::Vec3> scales;
  std::map<std::string, bool> active;
  int writes = 0;

  void setPosition(const std::string& p, engine::Vec3 v) override { positions[p] = v, ++writes; }
  void setRotation(const std::string& p, engine::Quat q) override { rotations[p] = q, ++writes; }
  void setScale(const std::string& p, engine::Vec3 v) override { scales[p] = v, ++writes; }
  void setActive(const std::string& p, bool on) override { active[p] = on, ++writes; }

  // Yaw in degrees of the rotation last written to `path`.
  float yaw(const std::string& path) const { return engine::toEuler(rotations.at(path)).y; }
  float pitch(const std::string& path) const { return engine::toEuler(rotations.at(path)).x; }
};
