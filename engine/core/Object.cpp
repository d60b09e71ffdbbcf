/*
 * Keeps the object tree and its two active flags: the object's own switch, and the state that
 * results from it and its ancestors. Switching, reparenting and adding components lead to
 * Scene::wake or Scene::sleep, which run the component callbacks, when the resulting state calls
 * for it. Those callbacks can change the tree during a walk, so the loops that run them go by
 * index and read the flags afresh.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

Object::~Object() {
  // Cleared here, while life_ and the other members still exist. Left to member destruction, life_
  // would go first, and the components before the children.
  children_.clear();
  components_.clear();
}

void Object::setLayer(int layer) {
  if (layer < 0 || layer > 31) throw ContentError("layer " + std::to_string(layer) + " is not in 0..31");
  if (layer != layer_) ++layerChanges_;
  layer_ = layer;
}

void Object::setActive(bool on) {
  if (on == activeSelf_) return;
  activeSelf_ = on;
  scene_.trace().emit("active", {{"obj", name_}, {"on", on}});
  // An object not yet placed in a scene has nothing to run.
  bool placed = parent_ ? true : scene_.isRoot(*this);
  if (placed) propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::propagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyPending_;
  // An unchanged state ends the descent, since that state is what the children depend on.
  // Switching on a child of an inactive parent therefore only records the flag.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) becameActive();
  else becameInactive();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagateActive(activeInHierarchy_);
}

void Object::becameActive() {
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) scene_.wake(*components_[i]);
}

void Object::becameInactive() {
  for (size_t i = 0; i < components_.size(); ++i) scene_.sleep(*components_[i], true);
}

void Object::setParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->isDescendantOf(*this)))
    throw ContentError("cannot parent '" + path() + "' under its own descendant");
  // The pose is read first because detach() clears the parent. The callbacks come last, in
  // propagateActive(), so that they see the new parent and pose.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  std::unique_ptr<Object> self = scene_.detach(*this);
  parent_ = parent;
  if (parent) parent->children_.push_back(std::move(self));
  else scene_.adoptRoot(std::move(self));
  transform_.parentChanged();
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  propagateActive(parent ? parent->activeInHierarchy_ : true);
}

bool Object::isDescendantOf(const Object& other) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Object* Object::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Object& Object::child(std::string_view name) const {
  if (Object* c = findChild(name)) return *c;
  throw ContentError("object '" + path() + "' has no child '" + std::string(name) + "'");
}

Object* Object::findPath(std::string_view p) {
  Object* o = this;
  while (o && !p.empty()) {
    size_t slash = p.find('/');
    std::string_view part = p.substr(0, slash);
    // Empty and "." parts are skipped, so "Body//./Head" finds the same object as "Body/Head".
    if (!part.empty() && part != ".") o = o->findChild(part);
    p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
  }
  return o;
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component& Object::addComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  if (!c->type_) {
    Component& made = *c;
    // Looked up by the dynamic class, so a component handed over as a base pointer is still found
    // as what it is.
    c->type_ = scene_.types().find(std::type_index(typeid(made)));
  }
  components_.push_back(std::move(c));
  Component& ref = *components_.back();
  if (activeInHierarchy_) scene_.wake(ref);
  return ref;
}

Component* Object::componentByType(std::string_view typeName) const {
  for (auto& c : components_) {
    for (const TypeInfo* t = c->typeInfo(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace engine
