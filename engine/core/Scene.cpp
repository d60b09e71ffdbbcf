/*
 * Holds the objects of a run and drives them through frames, lifecycle callbacks and scene loads.
 * Activation reaches wake() and sleep(), which keep the per-component flags and queue a start;
 * updates pass over a component until runStarts() has started it. Changes to what is live, started
 * or in the tree bump layout_, which tells runUpdates() that its cached lists are stale. destroy()
 * and requestLoad() only queue, and endFrame() does the work, so objects are not freed under
 * running updates. Component callbacks go through guard(), which logs a std::exception instead of
 * letting it end the frame.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/WebAddress.h"
#include "engine/store/Store.h"

namespace engine {

Scene::Scene(TypeRegistry& types, Content& content, Store& store, Trace& trace, Log& log, uint32_t seed)
    : types_(types), content_(content), store_(store), trace_(trace), log_(log), random_(seed) {
  clock_.setTimeScaleObserver([this](float v) { trace_.emit("timescale", {{"value", v}}); });
}

Scene::~Scene() {
  // Scheduled work goes first and the services last, so objects are destroyed while the services
  // still exist. teardown() is not called, so this path runs no onDestroy through it.
  scheduler_.clear();
  roots_.clear();
  persistent_.clear();
  services_.clear();
}

// ---- objects

Object& Scene::createObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *o;
  ref.parent_ = parent;
  if (parent) parent->children_.push_back(std::move(o));
  else roots_.push_back(std::move(o));
  layoutChanged();
  // Set directly instead of through propagateActive(): the object has no components to wake yet,
  // and addComponent() wakes later ones when this flag is on.
  ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return ref;
}

namespace {

// Depth first over the (active) objects. Callbacks may add children on the
// way, so the lists are read by index each time round.
void visitActive(Object& o, const std::function<void(Object&)>& f) {
  if (!o.activeInHierarchy()) return;
  f(o);
  for (size_t i = 0; i < o.children().size(); ++i) visitActive(*o.children()[i], f);
}

void visitAll(Object& o, const std::function<void(Object&)>& f) {
  f(o);
  for (size_t i = 0; i < o.children().size(); ++i) visitAll(*o.children()[i], f);
}

}  // namespace

void Scene::walk(const std::function<void(Object&)>& f) const {
  for (size_t i = 0; i < roots_.size(); ++i) visitActive(*roots_[i], f);
  for (size_t i = 0; i < persistent_.size(); ++i) visitActive(*persistent_[i], f);
}

void Scene::forEachObject(const std::function<void(Object&)>& f) const {
  for (size_t i = 0; i < roots_.size(); ++i) visitAll(*roots_[i], f);
  for (size_t i = 0; i < persistent_.size(); ++i) visitAll(*persistent_[i], f);
}

Object* Scene::find(std::string_view name) const {
  Object* found = nullptr;
  std::function<bool(Object&)> visit = [&](Object& o) {
    if (!o.activeInHierarchy()) return false;
    if (o.name() == name) return (found = &o), true;
    for (auto& c : o.children_)
      if (visit(*c)) return true;
    return false;
  };
  for (auto* list : {&roots_, &persistent_})
    for (auto& r : *list)
      if (visit(*r)) return found;
  return nullptr;
}

Object& Scene::get(std::string_view name) const {
  if (Object* o = find(name)) return *o;
  throw ContentError("no active object named '" + std::string(name) + "'");
}

Object* Scene::findWithTag(std::string_view tag) const {
  auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  walk([&](Object& o) {
    if (o.tag() == tag) out.push_back(&o);
  });
  return out;
}

Object* Scene::findPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // Unlike find(), this also returns inactive objects, and it looks only among the current scene's
  // roots. The first root with a matching name decides; a second one of that name is not searched.
  for (auto& r : roots_)
    if (r->name() == first) return slash == std::string_view::npos ? r.get() : r->findPath(path.substr(slash + 1));
  return nullptr;
}

bool Scene::isRoot(const Object& o) const {
  for (auto* list : {&roots_, &persistent_})
    for (auto& r : *list)
      if (r.get() == &o) return true;
  return false;
}

std::unique_ptr<Object> Scene::detach(Object& o) {
  // The owning list is picked by parent_, so parent_ must still name the old parent here. An
  // object that is not in that list gives null.
  auto& list = o.parent_ ? o.parent_->children_
                         : (std::any_of(persistent_.begin(), persistent_.end(), [&](auto& p) { return p.get() == &o; })
                                ? persistent_
                                : roots_);
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  list.erase(it);
  layoutChanged();
  o.parent_ = nullptr;
  o.transform().parentChanged();
  return out;
}

Object& Scene::adoptRoot(std::unique_ptr<Object> o) {
  o->parent_ = nullptr;
  o->transform().parentChanged();
  layoutChanged();
  roots_.push_back(std::move(o));
  return *roots_.back();
}

void Scene::activateRoot(Object& o) { o.propagateActive(true); }

void Scene::cameraLive(Camera& camera, bool live) {
  // Erasing first keeps a camera from being listed twice; one that reports live again moves to the
  // end.
  std::erase(cameras_, &camera);
  if (live) cameras_.push_back(&camera);
}

void Scene::keepAcrossLoads(Object& o) {
  if (o.parent_) throw ContentError("only a root object can survive scene loads: '" + o.path() + "'");
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &o; });
  if (it == roots_.end()) return;
  persistent_.push_back(std::move(*it));
  roots_.erase(it);
  layoutChanged();
}

void Scene::destroy(Object& o) {
  if (o.destroyPending_) return;
  // From here on propagateActive() can only give false, but the mark alone runs no callback: the
  // object carries on until flushDestroys() reaches it.
  o.destroyPending_ = true;
  pendingDestroy_.push_back(Ref<Object>(&o));
}

void Scene::destroy(Component& c) { pendingComponentDestroy_.push_back(Ref<Component>(&c)); }

// ---- lifecycle

void Scene::queueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(Ref<Component>(&c));
}

void Scene::wake(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    guard(&c, "awake", [&] { c.awake(); });
  }
  // Tested after awake, which may have disabled the component, switched its object off or already
  // made it live. A component that is disabled from the start still gets its awake and stops here.
  if (!c.enabled_ || c.live_ || !c.object().activeInHierarchy()) return;
  c.live_ = true;
  layoutChanged();
  guard(&c, "onEnable", [&] { c.onEnable(); });
  queueStart(c);
}

void Scene::sleep(Component& c, bool objectDeactivated) {
  if (c.live_) {
    c.live_ = false;
    layoutChanged();
    guard(&c, "onDisable", [&] { c.onDisable(); });
  }
  if (objectDeactivated) scheduler_.stopAll(c);
}

void Scene::runStarts() {
  while (!pendingStarts_.empty()) {
    // The queue is moved out because a start may wake further components. Those form the next
    // batch and still start within this call.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      // One that is no longer live is dropped with its queued flag cleared, so a later wake() can
      // queue it again.
      if (c->started_ || !c->live_) continue;
      c->started_ = true;
      layoutChanged();
      guard(c, "start", [&] { c->start(); });
    }
  }
}

void Scene::reportError(const Component* c, std::string_view what, std::string_view msg) {
  std::string line = c ? c->typeName() + "." + std::string(what) + " on '" + c->object().path() +
                             "': " + std::string(msg)
                       : std::string(what) + ": " + std::string(msg);
  log_.error(line);
}

void Scene::callOperation(Component& c, std::string_view op, const OpArg& arg) {
  const OpInfo* info = c.typeInfo() ? c.typeInfo()->op(op) : nullptr;
  if (!info) {
    reportError(&c, op, "no such operation on " + c.typeName());
    return;
  }
  trace_.emit("call", {{"obj", c.object().name()}, {"comp", c.typeName()}, {"op", op}});
  guard(&c, op, [&] { info->call(c, arg); });
}

void Scene::dispatchTrigger(TriggerKey, Object& self, Collider& other, bool enter) {
  if (!self.activeInHierarchy()) return;
  for (size_t i = 0; i < self.components_.size(); ++i) {
    Component& c = *self.components_[i];
    // The test is awoken_ and not live_, so a disabled component on an active object receives
    // overlap callbacks too.
    if (!c.awoken_) continue;
    if (enter) guard(&c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
    else guard(&c, "onTriggerExit", [&] { c.onTriggerExit(other); });
  }
}

// ---- frame

void Scene::runFrame(float realDt) {
  clock_.advance(realDt);
  trace_.setStamp(clock_.frameCount(), clock_.sceneTime(), clock_.realtime());
  runState<DebugDraw>().clear();
  // The services' input pass first: the UI turns this frame's touches into
  // presses, which the sample then shows to this frame's updates.
  for (auto& s : services_) s.service->input();
  input_.sample();
  runStarts();
  physicsSteps();
  // Physics callbacks may have woken components; starting them here lets them take part in this
  // frame's update.
  runStarts();
  runUpdates(Pass::frame);
  scheduler_.runDue();
  float dt = clock_.deltaTime();
  for (auto& s : services_) s.service->lateUpdate(dt);
  runUpdates(Pass::late);
}

void Scene::physicsSteps() {
  const float step = Clock::kFixedDeltaTime;
  physicsTime_ += clock_.deltaTime();
  // Frame time builds up and is spent in whole steps: with a step of 0.02 s, say, a 0.05 s frame
  // runs two and leaves 0.01 s for later. The 1e-6 accepts a step that rounding left just short,
  // after which the remainder may be slightly below zero.
  while (physicsTime_ + 1e-6 >= step) {
    physicsTime_ -= step;
    clock_.setInFixedStep(true);
    for (auto& s : services_) s.service->beforeStep(step);
    runUpdates(Pass::fixed);
    for (auto& s : services_) s.service->step(step);
    for (auto& s : services_) s.service->afterStep();
    clock_.setInFixedStep(false);
  }
}

void Scene::callUpdate(Component& c, Pass pass) {
  if (!c.live_ || !c.started_ || !wantsPass(c, pass)) return;
  switch (pass) {
    case Pass::fixed: guard(&c, "fixedUpdate", [&] { c.fixedUpdate(); }); break;
    case Pass::frame: guard(&c, "update", [&] { c.update(); }); break;
    case Pass::late: guard(&c, "lateUpdate", [&] { c.lateUpdate(); }); break;
  }
}

bool Scene::wantsPass(const Component& c, Pass pass) {
  switch (pass) {
    case Pass::fixed: return c.fixedUpdates_;
    case Pass::frame: return c.updates_;
    case Pass::late: return c.lateUpdates_;
  }
  return false;
}

void Scene::findUpdaters() {
  for (auto& list : updaters_) list.clear();
  walkLive([this](Object& o) {
    for (auto& c : o.components_) {
      if (!c->live_ || !c->started_) continue;
      for (Pass pass : {Pass::fixed, Pass::frame, Pass::late})
        if (wantsPass(*c, pass)) updaters_[size_t(pass)].push_back(c.get());
    }
  });
  // The lists now match this layout number. updatersLayout_ starts at ~0u and layout_ at 0, so the
  // first pass builds them.
  updatersLayout_ = layout_;
}

void Scene::runUpdates(Pass pass) {
  if (updatersLayout_ != layout_) findUpdaters();
  std::vector<Component*>& list = updaters_[size_t(pass)];
  const unsigned layout = layout_;
  bool lapsed = false;
  for (size_t i = 0; i < list.size(); ++i) {
    Component& c = *list[i];
    callUpdate(c, pass);
    if (layout_ == layout) {
      lapsed = lapsed || !wantsPass(c, pass);
      continue;
    }
    // What the call changed is met as a walk of the scene would meet it.
    bool passed = false;
    auto call = [&](Component& next) { callUpdate(next, pass); };
    // The list is given up and the trees are walked from the start, calling only what comes after
    // c. If c switched off the object of a later component, that one is skipped. visitAfter()
    // searches inactive objects for c too, as c may have switched off its own. The stale lists are
    // rebuilt at the next runUpdates().
    for (size_t r = 0; r < roots_.size(); ++r) visitAfter(*roots_[r], c, passed, call);
    for (size_t r = 0; r < persistent_.size(); ++r) visitAfter(*persistent_[r], c, passed, call);
    return;
  }
  // A component without this pass's update said so at its first call, and
  // is not called for it again.
  if (lapsed) std::erase_if(list, [pass](const Component* c) { return !wantsPass(*c, pass); });
}

void Scene::endFrame() {
  flushDestroys();
  if (pendingLoad_) {
    int index = *pendingLoad_;
    // Cleared before loading, so a load that throws is not repeated every frame, and a request
    // made by an awake in the new scene is kept for the next endFrame().
    pendingLoad_.reset();
    loadNow(index);
  }
}

void Scene::teardown(Object& o) {
  // Set before the callbacks so that a setActive(true) in onDisable cannot bring the object back.
  o.destroyPending_ = true;
  o.propagateActive(false);
  std::function<void(Object&)> destroyAll = [&](Object& x) {
    for (size_t i = 0; i < x.components_.size(); ++i) {
      Component& c = *x.components_[i];
      if (c.awoken_) guard(&c, "onDestroy", [&] { c.onDestroy(); });
      // onDestroy may have started sequences after propagateActive() ended the earlier ones, and
      // sleep() does not cancel invokes.
      scheduler_.stopAll(c);
      scheduler_.cancelInvoke(c);
    }
    for (size_t i = 0; i < x.children_.size(); ++i) destroyAll(*x.children_[i]);
  };
  destroyAll(o);
}

void Scene::flushDestroys() {
  // An onDestroy may queue further destroys, so both queues are worked until they are empty.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      sleep(*c, true);
      if (c->awoken_) guard(c, "onDestroy", [&] { c->onDestroy(); });
      scheduler_.cancelInvoke(*c);
      auto& list = c->object_->components_;
      std::erase_if(list, [&](auto& p) { return p.get() == c; });
      layoutChanged();
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : objs) {
      Object* o = ref.get();
      // Empty when the object already went with an ancestor, as when parent and child were both
      // queued and the parent came first.
      if (!o) continue;
      teardown(*o);
      // The returned owner is dropped, which frees the object and its whole subtree.
      detach(*o);
    }
  }
}

// ---- scenes

void Scene::requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }

void Scene::unloadCurrent() {
  for (auto& s : services_) s.service->sceneUnloading();
  // By index: an onDestroy may still make objects, which go as well.
  for (size_t i = 0; i < roots_.size(); ++i) teardown(*roots_[i]);
  roots_.clear();
  layoutChanged();
  // Survivors woken during this frame still start.
  std::erase_if(pendingStarts_, [](const Ref<Component>& c) { return !c; });
  // Refs to the old scene's freed objects read as empty and are passed over; queued destroys of
  // survivors are carried out.
  flushDestroys();
}

void Scene::loadNow(int buildIndex) {
  // Build the new scene completely first: a broken file leaves the
  // current one untouched.
  std::string file = content_.scenePath(buildIndex);
  SceneLoader loader(*this, content_, file);
  SceneLoader::Built built = loader.build();
  unloadCurrent();
  sceneIndex_ = buildIndex;
  sceneName_ = built.name;
  clock_.resetSceneTime();
  trace_.setStamp(clock_.frameCount(), clock_.sceneTime(), clock_.realtime());
  std::vector<Object*> fresh;
  // The roots are all in place before the first one wakes, so an awake can reach later ones with
  // findPath(), though find() skips them until they are active.
  for (auto& r : built.roots) fresh.push_back(&adoptRoot(std::move(r)));
  trace_.emit("scene", {{"index", buildIndex}, {"name", sceneName_}});
  for (auto& s : services_) s.service->sceneBuilt();
  // An awake may move a root to the survivors or under another object;
  // every root of the file still wakes once, in file order.
  for (Object* r : fresh)
    if (!r->parent()) activateRoot(*r);
}

void Scene::quit() { quit_ = true; }

bool Scene::openUrl(const std::string& url) {
  // Traced before the check, so refused addresses appear in the trace too.
  trace_.emit("url", {{"url", url}});
  if (!isWebAddress(url)) {
    log_.line("refused to open '" + url + "': only http and https addresses are opened");
    return false;
  }
  return platform_.openUrl ? platform_.openUrl(url) : true;
}

}  // namespace engine
