#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/anim/PoseSink.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;

// Writes a clip's pose onto the descendants of a component's object, found
// by path. A path that names no object is reported once as a content error
// and then skipped, so a clip that does not fit its model never crashes.
class ObjectPose : public PoseSink {
 public:
  explicit ObjectPose(Component& owner) : owner_(owner) {}

  void setPosition(const std::string& path, Vec3 localPosition) override;
  void setRotation(const std::string& path, Quat localRotation) override;
  void setScale(const std::string& path, Vec3 localScale) override;
  void setActive(const std::string& path, bool active) override;

 private:
  Object* target(const std::string& path);

  Component& owner_;
  std::map<std::string, Ref<Object>> found_;
  std::set<std::string> reported_;
};

}  // namespace engine
