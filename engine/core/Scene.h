#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <typeindex>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/core/Scheduler.h"
#include "engine/time/Clock.h"
#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"

namespace engine {

class Content;
class Store;
class Camera;

// Everything the outside world offers the game: where web addresses go and
// what quitting does. The front-end fills these in.
struct Platform {
  // Opens an http/https address; false when refused.
  std::function<bool(const std::string&)> openUrl;
  // False where the program cannot stop itself (a page in a browser): the
  // game offers no way out then.
  bool canQuit = true;
};

// The loaded scene's objects, the objects that survive scene loads, and the
// services. It lives for the whole run (a Run owns it, engine/Run.h);
// loading a scene replaces its objects.
class Scene {
 public:
  Scene(TypeRegistry& types, Content& content, Store& store, Trace& trace, Log& log, uint32_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  TypeRegistry& types() { return types_; }
  Content& content() { return content_; }
  Store& store() { return store_; }
  Trace& trace() { return trace_; }
  Log& log() { return log_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Platform& platform() { return platform_; }

  // The engine's services (physics, navigation, animation, audio, UI, and
  // any a front-end adds), each reached by its type: `service<Physics>()`.
  // One service of each type; the frame hooks run in the order they were
  // added.
  template <class T> T& addService(std::unique_ptr<T> s) {
    T& ref = *s;
    services_.push_back({std::type_index(typeid(T)), std::move(s)});
    return ref;
  }
  // Null when this run has none.
  template <class T> T* findService() const {
    for (auto& s : services_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
    return nullptr;
  }
  // Throws a ContentError when this run has none.
  template <class T> T& service() const {
    if (T* t = findService<T>()) return *t;
    throw ContentError(std::string("this run has no ") + T::kServiceName);
  }

  // State that lives for the whole run and starts afresh with a new run:
  // the game's class-level instances and flags.
  template <class T> T& runState() {
    auto& p = runState_[std::type_index(typeid(T))];
    if (!p) p = std::make_shared<T>();
    return *std::static_pointer_cast<T>(p);
  }

  // The run's current instance of a component type (the gameplay
  // controller, the ad service): a reference, so a destroyed one reads as
  // none, kept with the run state, so a new run starts without one.
  template <class T> Ref<T>& current() { return runState<CurrentOf<T>>().ref; }

  // ---- objects
  // A new object, active, under `parent` (null: a root of the current scene).
  Object& createObject(std::string name, Object* parent = nullptr);
  // An object active in hierarchy with this exact name, first in scene order.
  Object* find(std::string_view name) const;
  // Like find, but throws a ContentError naming the missing object.
  Object& get(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // Objects of the current scene by path from its root: "House/Door1".
  Object* findPath(std::string_view path) const;
  // Takes effect at the end of the frame.
  void destroy(Object& o);
  void destroy(Component& c);
  // Moves a root object to the persistent root: it outlives scene loads.
  void keepAcrossLoads(Object& o);
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  const std::vector<std::unique_ptr<Object>>& persistentRoots() const { return persistent_; }
  // Every object, depth first: the current scene, then the persistent one.
  void forEachObject(const std::function<void(Object&)>& f) const;
  // The cameras between their onEnable and onDisable, in the order they
  // came alive: asking for the main camera should not walk the scene.
  const std::vector<Camera*>& liveCameras() const { return cameras_; }
  void cameraLive(Camera& camera, bool live);

  // ---- scenes
  // Loads at the end of the current frame.
  void requestLoad(int buildIndex);
  // Loads now; a broken scene file throws ContentError.
  void loadNow(int buildIndex);
  int sceneIndex() const { return sceneIndex_; }
  const std::string& sceneName() const { return sceneName_; }
  bool loadPending() const { return pendingLoad_.has_value(); }

  // ---- frame
  // Everything of one frame up to the drawing.
  void runFrame(float realDt);
  // Destroys and a requested scene load: after the frame was drawn.
  void endFrame();
  void frame(float realDt) {
    runFrame(realDt);
    endFrame();
  }
  void quit();
  bool quitRequested() const { return quit_; }
  bool openUrl(const std::string& url);

  // ---- used by engine rooms and components
  void reportError(const Component* c, std::string_view what, std::string_view msg);
  template <class F> void guard(const Component* c, std::string_view what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportError(c, what, e.what());
    }
  }
  // Runs an operation by name, traced as `call`; errors are reported.
  void callOperation(Component& c, std::string_view op, const OpArg& arg = {});
  // Only the physics service delivers overlap callbacks: it alone can make
  // the key.
  class TriggerKey {
    friend class Physics;
    TriggerKey() = default;
  };
  // Delivers an overlap callback to every live component of `self`.
  void dispatchTrigger(TriggerKey, Object& self, Collider& other, bool enter);

 private:
  // The lifecycle, which objects and components drive as they are
  // activated, enabled and moved.
  friend class Object;
  friend class Component;
  // Adds a newly built root of the current scene without activating it.
  Object& adoptRoot(std::unique_ptr<Object> o);
  // Activates a built root: awake and onEnable down its tree.
  void activateRoot(Object& o);
  void queueStart(Component& c);
  // Lifecycle of one component: awake (once) and onEnable when it becomes
  // live; onDisable when it stops, and its sequences end if its object
  // was deactivated.
  void wake(Component& c);
  void sleep(Component& c, bool objectDeactivated);
  bool isRoot(const Object& o) const;
  // Takes an object out of its parent's (or the scene's) list.
  std::unique_ptr<Object> detach(Object& o);

  template <class T> struct CurrentOf { Ref<T> ref; };
  void runStarts();
  void physicsSteps();
  void walk(const std::function<void(Object&)>& f) const;
  // Calls update (or fixedUpdate) on the live, started components in
  // scene order.
  enum class Pass { fixed, frame, late };
  void runUpdates(Pass pass);
  void callUpdate(Component& c, Pass pass);
  static bool wantsPass(const Component& c, Pass pass);
  // The components each pass calls, found again after any change to what
  // is live or where it hangs: walking the whole scene every frame costs
  // more than the calls.
  void findUpdaters();
  template <class F> void walkLive(F&& f) const {
    for (size_t i = 0; i < roots_.size(); ++i) visitLive(*roots_[i], f);
    for (size_t i = 0; i < persistent_.size(); ++i) visitLive(*persistent_[i], f);
  }
  template <class F> static void visitLive(Object& o, F& f) {
    if (!o.activeInHierarchy_) return;
    f(o);
    for (size_t i = 0; i < o.children_.size(); ++i) visitLive(*o.children_[i], f);
  }
  // Something live, started or in the hierarchy changed.
  void layoutChanged() { ++layout_; }
  // The scene-order walk that carries on after `marker` when the layout
  // changes during the calls.
  template <class F> static void visitAfter(Object& o, const Component& marker, bool& passed, F& f) {
    if (passed && !o.activeInHierarchy_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (passed) f(c);
      else if (&c == &marker) passed = true;
    }
    for (size_t i = 0; i < o.children_.size(); ++i) visitAfter(*o.children_[i], marker, passed, f);
  }
  void flushDestroys();
  void teardown(Object& o);
  void unloadCurrent();

  TypeRegistry& types_;
  Content& content_;
  Store& store_;
  Trace& trace_;
  Log& log_;
  Clock clock_;
  Scheduler scheduler_{*this};
  Input input_;
  Random random_;
  Platform platform_;
  struct Installed {
    std::type_index type;
    std::unique_ptr<Service> service;
  };
  std::vector<Installed> services_;
  std::map<std::type_index, std::shared_ptr<void>> runState_;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> persistent_;
  std::vector<Camera*> cameras_;
  std::array<std::vector<Component*>, 3> updaters_;
  unsigned layout_ = 0;
  unsigned updatersLayout_ = ~0u;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::optional<int> pendingLoad_;
  int sceneIndex_ = -1;
  std::string sceneName_;
  double physicsTime_ = 0;
  bool quit_ = false;
};

}  // namespace engine
