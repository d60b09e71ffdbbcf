#include "engine/physics/Physics.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"

namespace engine {
namespace {

// The world reports bad arguments as std::invalid_argument; game code
// expects a ContentError, which abandons the operation in progress.
template <class F>
auto checked(F&& f) {
  try {
    return f();
  } catch (const std::invalid_argument& e) {
    throw ContentError(e.what());
  }
}

}  // namespace

Physics::Physics(Scene& scene)
    : scene_(scene), bodies_(scene, world_, [this](BodyId body) { dropped(body); }) {}

Physics::~Physics() = default;

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           std::uint32_t layerMask) {
  return toHit(checked([&] { return world_.raycast(origin, direction, maxDistance, layerMask); }));
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask) {
  std::vector<RaycastHit> out;
  for (const Hit& hit :
       checked([&] { return world_.raycastAll(origin, direction, maxDistance, layerMask); })) {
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
  Collider* collider = bodies_.collider(hit->body, hit->shape);
  if (!collider) return std::nullopt;
  return RaycastHit{collider, hit->point, hit->normal, hit->distance};
}

void Physics::setLayerCollision(int layerA, int layerB, bool collide) {
  checked([&] { world_.setLayerCollision(layerA, layerB, collide); });
}

bool Physics::layersCollide(int layerA, int layerB) const {
  return checked([&] { return world_.layersCollide(layerA, layerB); });
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) { bodies_.ignore(a, b, ignore); }

void Physics::setMover(Object& object, bool mover) { bodies_.setMover(object, mover); }

void Physics::syncTransforms() { bodies_.sync(); }

MoveResult Physics::moveCharacter(CharacterController& controller, Vec3 motion) {
  BodyId body = bodies_.bodyOf(controller);
  if (!body) {
    bodies_.sync();
    body = bodies_.bodyOf(controller);
  }
  if (!body)
    throw ContentError("CharacterController on '" + controller.object().path() +
                       "' cannot move: it is not enabled on an active object, or its shape is unsound");
  Transform& t = controller.transform();
  // Wherever code put the object last is where the move starts.
  world_.setPose(body, t.position(), t.rotation());
  const MoveResult result = checked(
      [&] { return world_.moveCharacter(body, motion, controller.stepOffset, controller.skinWidth); });
  t.setPosition(result.newPosition);
  bodies_.moved(controller);
  return result;
}

void Physics::add(Collider& collider) { bodies_.add(collider); }

void Physics::remove(Collider& collider) { bodies_.remove(collider); }

void Physics::forget(Collider& collider) {
  const bool wasSilent = silent_;
  silent_ = true;
  bodies_.remove(collider);
  silent_ = wasSilent;
}

void Physics::add(Rigidbody& body) { bodies_.rigidbodyLive(body, true); }

void Physics::remove(Rigidbody& body) { bodies_.rigidbodyLive(body, false); }

void Physics::beforeStep(float) { bodies_.sync(); }

void Physics::step(float dt) { world_.step(dt); }

void Physics::afterStep() {
  bodies_.writeBack();
  const TriggerEvents events = world_.triggerEvents();
  for (const TriggerPair& pair : events.ended) {
    auto it = inside_.find({pair.trigger, pair.other});
    if (it == inside_.end()) continue;
    const auto sides = it->second;
    inside_.erase(it);
    deliver(sides.first, sides.second, false);
  }
  for (const TriggerPair& pair : events.began) {
    Collider* trigger = bodies_.collider(pair.trigger);
    Collider* other = bodies_.collider(pair.other);
    if (!trigger || !other) continue;
    inside_[{pair.trigger, pair.other}] = {trigger, other};
    deliver(trigger, other, true);
  }
}

void Physics::dropped(BodyId body) {
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ended;
  for (auto it = inside_.begin(); it != inside_.end();) {
    if (it->first.first == body || it->first.second == body) {
      ended.push_back(it->second);
      it = inside_.erase(it);
    } else {
      ++it;
    }
  }
  if (silent_) return;
  for (const auto& [trigger, other] : ended) deliver(trigger, other, false);
}

void Physics::deliver(const Ref<Collider>& trigger, const Ref<Collider>& other, bool enter) {
  for (const auto& [self, that] : {std::pair{trigger, other}, std::pair{other, trigger}}) {
    // A callback of the first side may have destroyed either.
    if (!self || !that) return;
    Object& object = self->object();
    if (!object.activeInHierarchy()) continue;
    scene_.trace().emit(
        "trigger", {{"a", object.name()}, {"b", that->object().name()}, {"phase", enter ? "enter" : "exit"}});
    scene_.dispatchTrigger(object, *that, enter);
  }
}

void Physics::sceneUnloading() { silent_ = true; }

void Physics::sceneBuilt() { silent_ = false; }

void installPhysics(Scene& scene) {
  scene.addService(std::make_unique<Physics>(scene));
}

}  // namespace engine
