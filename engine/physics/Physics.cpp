/*
 * Joins the scene's objects to the simulated world: colliders and rigid bodies are handed to
 * ColliderBodies, and queries turn the world's body ids back into colliders. A step runs in three
 * parts: sync the bodies, simulate, then write poses back and tell the trigger changes. Those
 * changes wait in due_, which callbacks may shorten through dropped while afterStep is still
 * working through it. The silent_ flag keeps exits from being told while a scene unloads.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ColliderBodies.h"

namespace engine {
namespace {

// The world reports bad arguments as std::invalid_argument; game code
// expects a ContentError, which abandons the operation in progress.
template <class F> auto checked(F&& f) {
  try {
    return f();
  } catch (const std::invalid_argument& e) {
    throw ContentError(e.what());
  }
}

}  // namespace

// world_ is declared before bodies_, so it exists when its reference is handed over and is
// destroyed after the bodies.
Physics::Physics(Scene& scene)
    : scene_(scene),
      bodies_(std::make_unique<ColliderBodies>(
          scene, world_,
          [this](BodyId body, std::vector<ColliderOverlap> overlaps) { dropped(body, std::move(overlaps)); })) {}

Physics::~Physics() = default;

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask) {
  return toHit(checked([&] { return world_.raycast(origin, direction, maxDistance, layerMask); }));
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask) {
  std::vector<RaycastHit> out;
  for (const Hit& hit : checked([&] { return world_.raycastAll(origin, direction, maxDistance, layerMask); })) {
    // A hit that no longer maps to a collider is left out, so the result can be shorter than the
    // world's list.
    if (auto converted = toHit(hit)) out.push_back(*converted);
  }
  return out;
}

std::optional<RaycastHit> Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              std::uint32_t layerMask) {
  return toHit(checked([&] { return world_.sphereCast(origin, radius, direction, maxDistance, layerMask); }));
}

std::optional<RaycastHit> Physics::linecast(Vec3 from, Vec3 to, std::uint32_t layerMask) {
  return toHit(checked([&] { return world_.linecast(from, to, layerMask); }));
}

std::optional<RaycastHit> Physics::toHit(const std::optional<Hit>& hit) const {
  if (!hit) return std::nullopt;
  Collider* collider = bodies_->collider(hit->body, hit->shape);
  if (!collider) return std::nullopt;
  return RaycastHit{collider, hit->point, hit->normal, hit->distance};
}

void Physics::setLayerCollision(int layerA, int layerB, bool collide) {
  checked([&] { world_.setLayerCollision(layerA, layerB, collide); });
}

bool Physics::layersCollide(int layerA, int layerB) const {
  return checked([&] { return world_.layersCollide(layerA, layerB); });
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) { bodies_->ignore(a, b, ignore); }

void Physics::setMover(Object& object, bool mover) { bodies_->setMover(object, mover); }

void Physics::syncTransforms() { bodies_->sync(); }

MoveResult Physics::moveCharacter(CharacterController& controller, Vec3 motion) {
  BodyId body = bodies_->bodyOf(controller);
  if (!body) {
    // The controller may have joined since the last sync, so one sync is tried before a missing
    // body counts as an error.
    bodies_->sync();
    body = bodies_->bodyOf(controller);
  }
  if (!body)
    throw ContentError("CharacterController on '" + controller.object().path() +
                       "' cannot move: it is not enabled on an active object, or its shape is unsound");
  Transform& t = controller.transform();
  // Wherever code put the object last is where the move starts.
  world_.setPose(body, t.position(), t.rotation());
  const MoveResult result = checked(
      [&] { return world_.moveCharacter(body, motion, controller.stepOffset, controller.skinWidth); });
  // The world has already moved the body; without this the next move would start from the old
  // transform.
  t.setPosition(result.newPosition);
  bodies_->moved(controller);
  return result;
}

void Physics::add(Collider& collider) { bodies_->add(collider); }

void Physics::remove(Collider& collider) { bodies_->remove(collider); }

void Physics::forget(Collider& collider) {
  // Restored afterwards rather than cleared, because forget may run while the whole scene is
  // already silent.
  const bool wasSilent = silent_;
  silent_ = true;
  bodies_->remove(collider);
  silent_ = wasSilent;
}

void Physics::add(Rigidbody& body) { bodies_->rigidbodyLive(body, true); }

void Physics::remove(Rigidbody& body) { bodies_->rigidbodyLive(body, false); }

void Physics::beforeStep(float) { bodies_->sync(); }

void Physics::step(float dt) { world_.step(dt); }

void Physics::afterStep() {
  // Poses go back first, so trigger callbacks find the moving objects where this step put them.
  bodies_->writeBack();
  const TriggerEvents& events = world_.triggerEvents();
  // The list is empty between steps: callbacks cannot throw past deliver.
  queue(events.ended, false);
  queue(events.began, true);
  // A callback may drop bodies, which takes their items off the list.
  while (next_ < due_.size()) {
    // Copied, and next_ advanced, before the callback runs: a callback that drops a body erases
    // from due_, which would leave a reference into it dangling.
    const Due due = due_[next_++];
    deliver(due.overlap, due.enter);
  }
  due_.clear();
  next_ = 0;
}

void Physics::queue(const std::vector<TriggerPair>& pairs, bool enter) {
  for (const TriggerPair& pair : pairs) {
    // A side that is gone already had its ends told when it dropped out.
    Collider* trigger = bodies_->collider(pair.trigger);
    Collider* other = bodies_->collider(pair.other);
    if (trigger && other) due_.push_back({{pair, trigger, other}, enter});
  }
}

// Called by ColliderBodies with the overlaps that end because a body drops out. It merges them
// with the untold part of due_, then tells the exits at once.
void Physics::dropped(BodyId body, std::vector<ColliderOverlap> overlaps) {
  // Of this step's news not yet told, the body's ends are told now with
  // its other overlaps, and its begins never: the components did not hear
  // of them yet, though the world counts them as standing.
  for (auto it = due_.begin() + std::ptrdiff_t(next_); it != due_.end();) {
    const TriggerPair& pair = it->overlap.pair;
    // Items that do not name the body stay queued. Those before next_ are already told or being
    // told, and the search starts after them, so next_ stays right: with next_ at 2 and five
    // items, erasing item 3 leaves four and item 2 still comes next.
    if (pair.trigger != body && pair.other != body) {
      ++it;
      continue;
    }
    if (it->enter) {
      std::erase_if(overlaps, [&](const ColliderOverlap& o) { return o.pair == pair; });
    } else {
      overlaps.push_back(it->overlap);
    }
    it = due_.erase(it);
  }
  // Checked only after the loop, so news about the body leaves the queue even when nobody is told.
  if (silent_) return;
  // Sorting by trigger and then other makes the order of exits independent of how the two sources
  // were merged.
  std::sort(overlaps.begin(), overlaps.end(), [](const ColliderOverlap& a, const ColliderOverlap& b) {
    return std::tie(a.pair.trigger, a.pair.other) < std::tie(b.pair.trigger, b.pair.other);
  });
  for (const ColliderOverlap& overlap : overlaps) deliver(overlap, false);
}

void Physics::deliver(const ColliderOverlap& overlap, bool enter) {
  const Ref<Collider>& trigger = overlap.trigger;
  const Ref<Collider>& other = overlap.other;
  // Tells the trigger's side first, then the other. The pairs hold their own Refs, which are
  // tested again before each side because the first callback may have changed things.
  for (const auto& [self, that] : {std::pair{trigger, other}, std::pair{other, trigger}}) {
    // A callback of the first side may have destroyed either.
    if (!self || !that) return;
    Object& object = self->object();
    // An inactive object hears nothing, but the loop goes on, so the side that remains is still
    // told.
    if (!object.activeInHierarchy()) continue;
    scene_.trace().emit("trigger",
                        {{"a", object.name()}, {"b", that->object().name()}, {"phase", enter ? "enter" : "exit"}});
    scene_.dispatchTrigger(Scene::TriggerKey{}, object, *that, enter);
  }
}

// From here until sceneBuilt, bodies that drop out raise no exit callbacks.
void Physics::sceneUnloading() { silent_ = true; }

void Physics::sceneBuilt() { silent_ = false; }

void installPhysics(Scene& scene) { scene.addService(std::make_unique<Physics>(scene)); }

}  // namespace engine
