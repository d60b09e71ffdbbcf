/*
 * Applies a clip's values to scene objects. Each setter calls target(), which takes the path's
 * cache entry from slot() and searches below the owner only while that entry is empty. A path that
 * finds nothing leaves the setter without effect.
 */
#include "engine/anim/ObjectPose.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

// With entries Body, Arm and calls Body, Body, Arm, the second Body misses the guess, rescans to
// index 0, and Arm then hits at 1.
ObjectPose::Found& ObjectPose::slot(const std::string& path) {
  if (next_ >= found_.size() || found_[next_].path != path) {
    next_ = 0;
    while (next_ < found_.size() && found_[next_].path != path) ++next_;
    if (next_ == found_.size()) found_.push_back({path, {}});
  }
  return found_[next_++];
}

Object* ObjectPose::target(const std::string& path) {
  Ref<Object>& object = slot(path).object;
  if (object) return object.get();
  object = owner_.object().findPath(path);
  // insert() succeeds once per path, so the search repeats on later calls but the report doesn't.
  if (!object && reported_.insert(path).second)
    owner_.scene().reportError(&owner_, "animate",
                               "clip track '" + path + "' names no object below '" + owner_.object().name() + "'");
  return object.get();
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
