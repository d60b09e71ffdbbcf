#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;

// A scene object: name, tag, layer, active flag, transform, components and
// children. Objects are owned by their parent (or by the scene for roots).
class Object {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Changes of any object's layer so far, in every scene.
  static unsigned layerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs awake/onEnable (or onDisable) for this object and its descendants
  // inside this call; traced as `active`.
  void setActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  Object* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Object& childAt(size_t i) const { return *at(children_, static_cast<long>(i), "children"); }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // Moves this object under `parent` (null: a root of its scene).
  void setParent(Object* parent, bool keepWorldPose = true);
  bool isDescendantOf(const Object& other) const;

  // A direct child by exact name, active or not; throws when missing.
  Object& child(std::string_view name) const;
  Object* findChild(std::string_view name) const;
  // Slash-separated path of direct children, e.g. "Body/Head".
  Object* findPath(std::string_view path);
  // "Root/Child/Leaf" for messages.
  std::string path() const;

  template <class T> T* getComponent() const;
  // Throws a ContentError naming the object and the type when missing.
  template <class T> T& get() const;
  template <class T> T* getComponentInParent() const;
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T, class... Args> T& addComponent(Args&&... args);
  Component& addComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* componentByType(std::string_view typeName) const;

  const LifeToken& lifeToken() const { return life_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class SceneLoader;
  // `c` as a T, or null when it is none.
  template <class T> static T* as(Component* c);
  void propagateActive(bool parentActive);
  void becameActive();
  void becameInactive();

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = kDefaultLayer;
  static inline unsigned layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Transform transform_{*this};
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_ = std::make_shared<const char>(0);
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T> T* Object::as(Component* c) {
  if constexpr (std::is_final_v<T>) {
    // Nothing derives from T, so the exact type answers what a cast
    // would find after a search of the class tree.
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

template <class T> T* Object::getComponent() const {
  for (auto& c : components_)
    if (auto* t = as<T>(c.get())) return t;
  return nullptr;
}

template <class T> T& Object::get() const {
  if (T* t = getComponent<T>()) return *t;
  throw ContentError("object '" + path() + "' has no component " + componentTypeName<T>());
}

template <class T> T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T> T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (auto& ch : children_)
    if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto& c : components_)
    if (auto* t = as<T>(c.get())) out.push_back(t);
  for (auto& ch : children_) {
    auto sub = ch->getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T, class... Args> T& Object::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  addComponent(std::move(c));
  return ref;
}

}  // namespace engine
