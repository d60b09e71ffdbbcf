#include "engine/anim/ObjectPose.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

Object* ObjectPose::target(const std::string& path) {
  Ref<Object>& slot = found_[path];
  if (slot) return slot.get();
  slot = owner_.object().findPath(path);
  if (!slot && reported_.insert(path).second)
    owner_.scene().reportError(&owner_, "animate",
                               "clip track '" + path + "' names no object below '" + owner_.object().name() + "'");
  return slot.get();
}

void ObjectPose::setPosition(const std::string& path, Vec3 p) {
  if (Object* o = target(path)) o->transform().setLocalPosition(p);
}

void ObjectPose::setRotation(const std::string& path, Quat q) {
  if (Object* o = target(path)) o->transform().setLocalRotation(q);
}

void ObjectPose::setScale(const std::string& path, Vec3 s) {
  if (Object* o = target(path)) o->transform().setLocalScale(s);
}

void ObjectPose::setActive(const std::string& path, bool on) {
  if (Object* o = target(path)) o->setActive(on);
}

}  // namespace engine
