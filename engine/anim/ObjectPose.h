#pragma once
#include <set>
#include <string>
#include <vector>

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
  struct Found {
    std::string path;
    Ref<Object> object;
  };
  Object* target(const std::string& path);
  Found& slot(const std::string& path);

  Component& owner_;
  // In the order the paths were first asked for. A clip asks for its
  // tracks in the same order every frame, so the next path is almost
  // always the one after the last: `next_` tries that first.
  std::vector<Found> found_;
  std::size_t next_ = 0;
  std::set<std::string> reported_;
};

}  // namespace engine
