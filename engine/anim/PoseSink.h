#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Receives the pose a clip produces. Paths name descendants of the animated
// object by their names, slash-separated ("Body/ArmL"); "" is the animated
// object itself. Keeping clips behind this interface lets them be played and
// tested without any scene objects.
class PoseSink {
 public:
  virtual ~PoseSink() = default;
  virtual void setPosition(const std::string& path, Vec3 localPosition) = 0;
  virtual void setRotation(const std::string& path, Quat localRotation) = 0;
  virtual void setScale(const std::string& path, Vec3 localScale) = 0;
  virtual void setActive(const std::string& path, bool active) = 0;
};

}  // namespace engine
