#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class Scene;
class Transform;
class Clock;
class Collider;
class Sequence;
class SequenceHandle;
struct TypeInfo;
class TypeRegistry;

// Readable name of a C++ type without its namespace, for messages.
std::string componentTypeName(const std::type_info& t);
template <class T> std::string componentTypeName() { return componentTypeName(typeid(T)); }

// Behaviour attached to an object. Every callback is optional; the engine
// calls them as its frame rules say and catches a ContentError around each.
class Component {
 public:
  virtual ~Component();

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  // The empty defaults note that the type has nothing to do each frame or
  // step, so the frame walks stop calling them.
  virtual void update() { updates_ = false; }
  virtual void fixedUpdate() { fixedUpdates_ = false; }
  // After animation and navigation moved this frame's objects, just before
  // the frame is drawn: for what must follow where they ended up.
  virtual void lateUpdate() { lateUpdates_ = false; }
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onDestroy() {}
  // The object was moved by force (a script's teleport): components that
  // keep their own idea of the position (agents, controllers) take it up.
  virtual void teleported() {}

  Object& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Clock& clock() const;

  bool enabled() const { return enabled_; }
  // Traced as `enabled` when it changes; runs onEnable/onDisable at once.
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // The registered name of this component's type ("GPController").
  std::string typeName() const;
  const TypeInfo* typeInfo() const { return type_; }

  // Starts a sequence: it runs at once up to its first wait. `co_await
  // run(Other())` inside a sequence waits for Other to end. Starting on an
  // inactive object is reported as an error and starts nothing.
  SequenceHandle run(Sequence seq);
  // Ends every sequence started on this component.
  void stopAll();
  // Calls the operation registered under `op` after `delay` seconds of
  // scaled time, even if the object is deactivated in between; an unknown
  // name is reported as an error at once.
  void invoke(std::string_view op, float delay);
  void cancelInvoke();
  void cancelInvoke(std::string_view op);
  bool isInvoking(std::string_view op) const;

  const LifeToken& lifeToken() const { return life_; }

 private:
  friend class Object;
  friend class Scene;
  friend class SceneLoader;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  // Whether onEnable ran without a matching onDisable.
  bool live_ = false;
  bool updates_ = true;
  bool fixedUpdates_ = true;
  bool lateUpdates_ = true;
  LifeToken life_ = std::make_shared<const char>(0);
};

}  // namespace engine
