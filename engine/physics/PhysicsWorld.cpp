/*
 * Runs bodies, stepping and queries on Bullet, whose objects live together in Impl. A body sits in
 * a table under its id and is part of the Bullet world only while enabled; creating, enabling,
 * disabling and removing go through enter and leave. Bullet keeps pairs and boxes between steps,
 * so changes to rules, layers or shapes must refresh them by hand. A step simulates once and then
 * updates the trigger overlaps, while casts are reduced to a start and an end point and run
 * through a filter.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/physics/bullet/BodyTable.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/CharacterMover.h"
#include "engine/physics/bullet/ClosestCast.h"
#include "engine/physics/CollisionRules.h"
#include "engine/physics/bullet/ContactDispatcher.h"
#include "engine/physics/bullet/PairFilter.h"
#include "engine/physics/bullet/PartnerPairs.h"
#include "engine/physics/bullet/QueryBroadphase.h"
#include "engine/physics/bullet/RayCollector.h"
#include "engine/physics/bullet/StepWorld.h"
#include "engine/physics/bullet/TriggerTracker.h"

namespace engine {
namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The operation is the public method's name, so a message reads "PhysicsWorld::step: ..." and
// points at the call that was wrong.
void require(bool ok, const char* operation, const char* what) {
  if (!ok) throw std::invalid_argument(fmt::format("PhysicsWorld::{}: {}", operation, what));
}

void requireCast(glm::vec3 origin, glm::vec3 dir, float maxDistance, const char* operation) {
  require(finite(origin) && finite(dir), operation, "origin and direction must be finite");
  // Infinity is allowed, as castSegment cuts it down to the longest cast. Not-a-number would slip
  // through the comparisons there and end up in the end point.
  require(!std::isnan(maxDistance), operation, "the maximum distance is not a number");
}

// Start and end of a cast; none for a cast without direction or length.
std::optional<std::pair<btVector3, btVector3>> castSegment(glm::vec3 origin, glm::vec3 dir, float maxDistance) {
  const float length = glm::length(dir);
  maxDistance = std::min(maxDistance, PhysicsWorld::kMaxCastDistance);
  // A direction this short cannot be normalised reliably. Callers take the empty result as "no
  // hit", not as an error.
  if (length < 1e-12f || maxDistance <= 0) return std::nullopt;
  // Dividing by the length makes the distance independent of it: from the origin along (0, 0, 2)
  // with distance 10, the cast ends at (0, 0, 10).
  return std::pair{toBt(origin), toBt(origin + dir / length * maxDistance)};
}

// Bullet's pools start at 4096 contacts and pair algorithms, which a house
// never needs at once and which cost a scene's start-up their memory's first
// touch; beyond the pools Bullet allocates as it goes.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

// The order of the members matters: the dispatcher needs the configuration, the world needs the
// dispatcher, broadphase and solver, and the pair filter needs the rules. Destruction runs the
// other way, so the movers go before the bodies and the bodies before the world.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{poolSizes()};
  ContactDispatcher dispatcher{&configuration};
  QueryBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &configuration};
  CollisionRules rules;
  PairFilter pairFilter{rules};
  BodyTable bodies;
  TriggerTracker triggers;
  PartnerPairs partners{broadphase};
  // Each character's mover by its body's slot, made at its first move and
  // dropped when the body goes or changes shape.
  std::vector<std::unique_ptr<CharacterMover>> movers;
  bool queriesHitTriggers = true;

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Bodies that do not move keep their boxes; setPose updates them.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    // The bodies are destroyed before the world, so it must let go of them here while they still
    // exist. Disabled ones are not in it.
    bodies.forEach([&](Body& body) {
      if (body.enabled()) world.removeRigidBody(&body.object());
    });
  }

  void enter(Body& body) {
    // A kinematic body's first step starts from where it enters, not from
    // where it left the world.
    body.object().setInterpolationWorldTransform(body.object().getWorldTransform());
    // The group is the layer's bit, 8 for layer 3, and the mask admits every group. With an
    // overlap callback set, Bullet asks that callback about a pair instead of comparing these two.
    world.addRigidBody(&body.object(), int(1u << body.layer()), -1);
    partners.entered(body);
  }

  // Triggers and partners are told first, while the body is still in the world, and only then does
  // Bullet drop it.
  void leave(Body& body) {
    triggers.bodyLeaving(body);
    partners.left(body);
    world.removeRigidBody(&body.object());
  }

  // Bullet caches contact algorithms per pair and shape: they go before
  // the shapes change.
  template <class F> void reshape(Body& body, F&& change) {
    forgetMover(body.id());
    btBroadphaseProxy* proxy = body.object().getBroadphaseHandle();
    // A disabled body has no proxy and so no pairs or box to look after; for it only the change
    // itself runs.
    if (proxy) world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    change();
    // The world does not refresh the boxes of resting bodies by itself, so without this the
    // broadphase would go on using the old shape's box.
    if (proxy) world.updateSingleAabb(&body.object());
  }

  // Drops the body's broadphase pairs and finds them again under the
  // current rules.
  void refresh(Body& body) {
    // A disabled body needs nothing: its pairs are found under the rules in force when it enters
    // again.
    if (body.enabled()) world.refreshBroadphaseProxy(&body.object());
  }

  CharacterMover& moverOf(Body& body) {
    const BodyId id = body.id();
    // The list grows to the slot asked for, so slot 5 makes it six long, with the gaps null.
    // Growing moves only the pointers, so references to movers stay valid.
    if (movers.size() <= id.index) movers.resize(id.index + 1);
    if (!movers[id.index]) movers[id.index] = std::make_unique<CharacterMover>(world, rules, body);
    return *movers[id.index];
  }
  void forgetMover(BodyId id) {
    // Movers are kept by slot index alone; one left behind would serve any later body with the
    // same index. A slot past the end never had one.
    if (id.index < movers.size()) movers[id.index].reset();
  }

  // Built for each cast, so a change to queriesHitTriggers counts from the next query on.
  CastFilter castFilter(std::uint32_t mask) const { return CastFilter{mask, queriesHitTriggers}; }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  // Checked before anything is added, so a bad description leaves no half-made body behind.
  checkBodyDesc(desc);
  Body& body = impl_->bodies.add(desc);
  impl_->enter(body);
  return body.id();
}

// The body leaves the world first, then the rules and the mover that refer to it go, and the table
// entry goes last because the steps before rely on it.
void PhysicsWorld::remove(BodyId id) {
  Body& body = impl_->bodies.at(id, "remove");
  if (body.enabled()) impl_->leave(body);
  impl_->rules.forget(id);
  impl_->forgetMover(id);
  impl_->bodies.erase(id);
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->bodies.find(id) != nullptr; }

void PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
  Body& body = impl_->bodies.at(id, "setPose");
  // A rotation near zero length stands for no orientation, so it is refused along with values that
  // are not finite.
  require(finite(position) && std::isfinite(rotation.w) && finite({rotation.x, rotation.y, rotation.z}) &&
              glm::length(rotation) > 1e-6f,
          "setPose", "position and rotation must be finite, the rotation non-zero");
  const btTransform pose = toBt(position, rotation);
  // A kinematic body put where it already is stays as it was; a character
  // is put in place before each of its moves.
  if (body.kind() == BodyKind::Kinematic && body.object().getWorldTransform() == pose) return;
  body.setPose(pose);
  // A disabled body only stores its pose and brings it along when it enters the world.
  if (body.enabled()) impl_->partners.moved(impl_->world, body);
}

BodyPose PhysicsWorld::pose(BodyId id) const {
  const btTransform& t = impl_->bodies.at(id, "pose").object().getWorldTransform();
  return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

void PhysicsWorld::setScale(BodyId id, glm::vec3 scale) {
  Body& body = impl_->bodies.at(id, "setScale");
  require(finite(scale), "setScale", "the scale must be finite");
  impl_->reshape(body, [&] { body.setScale(scale); });
}

void PhysicsWorld::setShapes(BodyId id, std::vector<Shape> shapes) {
  Body& body = impl_->bodies.at(id, "setShapes");
  // Comes before reshape, so that refused shapes leave the body, its pairs and its mover as they
  // were.
  checkShapes(shapes, body.kind());
  impl_->reshape(body, [&] { body.setShapes(std::move(shapes)); });
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
  Body& body = impl_->bodies.at(id, "setLayer");
  require(layer >= 0 && layer < kLayerCount, "setLayer", "the layer must lie in 0..31");
  body.setLayer(layer);
  // The pairs the body holds were chosen under its old layer, so they are found anew.
  impl_->refresh(body);
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
  Body& body = impl_->bodies.at(id, "setEnabled");
  // Setting the same state twice must do nothing: entering again would add the object to Bullet a
  // second time.
  if (body.enabled() == enabled) return;
  if (enabled) {
    impl_->enter(body);
  } else {
    impl_->leave(body);
  }
  body.setEnabled(enabled);
}

bool PhysicsWorld::enabled(BodyId id) const { return impl_->bodies.at(id, "enabled").enabled(); }

std::uint64_t PhysicsWorld::user(BodyId id) const { return impl_->bodies.at(id, "user").user(); }

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  // Throws for a bad layer before any body is touched. Bodies on either layer then have their
  // pairs found anew, since the broadphase would otherwise keep those made under the old rule.
  impl_->rules.setLayers(layerA, layerB, collide);
  impl_->bodies.forEach([&](Body& body) {
    if (body.layer() == layerA || body.layer() == layerB) impl_->refresh(body);
  });
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const { return impl_->rules.layersCollide(layerA, layerB); }

void PhysicsWorld::ignoreCollision(BodyId a, BodyId b, bool ignore) {
  Body& first = impl_->bodies.at(a, "ignoreCollision");
  impl_->bodies.at(b, "ignoreCollision");
  impl_->rules.setIgnored(a, b, ignore);
  // One side is enough, because a pair goes when either of its bodies is refreshed.
  impl_->refresh(first);
}

void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }

void PhysicsWorld::step(float dt) {
  require(std::isfinite(dt) && dt > 0, "step", "the time step must be a positive number");
  // No sub-steps: exactly one step of dt.
  impl_->world.stepSimulation(dt, 0);
  impl_->triggers.update(impl_->world);
}

const TriggerEvents& PhysicsWorld::triggerEvents() const { return impl_->triggers.events(); }

std::vector<TriggerPair> PhysicsWorld::overlapsOf(BodyId body) const { return impl_->triggers.overlapsOf(body); }

std::optional<Hit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                         std::uint32_t layerMask) const {
  requireCast(origin, dir, maxDistance, "raycast");
  const auto segment = castSegment(origin, dir, maxDistance);
  if (!segment) return std::nullopt;
  return closestRay(impl_->world, impl_->castFilter(layerMask), segment->first, segment->second);
}

std::vector<Hit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                          std::uint32_t layerMask) const {
  requireCast(origin, dir, maxDistance, "raycastAll");
  const auto segment = castSegment(origin, dir, maxDistance);
  if (!segment) return {};
  RayCollector collector(impl_->castFilter(layerMask), segment->first, segment->second, true);
  impl_->world.rayTest(segment->first, segment->second, collector);
  return collector.hits();
}

std::optional<Hit> PhysicsWorld::sphereCast(glm::vec3 origin, float radius, glm::vec3 dir, float maxDistance,
                                            std::uint32_t layerMask) const {
  requireCast(origin, dir, maxDistance, "sphereCast");
  require(std::isfinite(radius) && radius > 0, "sphereCast", "the radius must be positive");
  const auto segment = castSegment(origin, dir, maxDistance);
  if (!segment) return std::nullopt;
  // Lives on the stack just for this cast. A sphere looks the same however it is turned, so the
  // identity rotation does.
  const btSphereShape sphere(radius);
  return closestSweep(impl_->world, sphere, btQuaternion::getIdentity(), impl_->castFilter(layerMask), SweepOptions{},
                      segment->first, segment->second);
}

std::optional<Hit> PhysicsWorld::linecast(glm::vec3 from, glm::vec3 to, std::uint32_t layerMask) const {
  // Checked here as well as in raycast so that the message names linecast; the zero only fills the
  // distance argument.
  requireCast(from, to, 0.0f, "linecast");
  // From (0, 0, 0) to (3, 4, 0) the distance is 5, so the ray ends at the second point. Equal
  // points give no direction and so no hit.
  return raycast(from, to - from, glm::length(to - from), layerMask);
}

MoveResult PhysicsWorld::moveCharacter(BodyId capsule, glm::vec3 displacement, float stepOffset, float skinWidth) {
  Body& body = impl_->bodies.at(capsule, "moveCharacter");
  btVector3 center;
  // Only the yes or no of capsule() matters here; the center it fills in is not used further.
  require(!body.isDynamic() && body.shapes().capsule(0, center), "moveCharacter",
          "the body must be static or kinematic with a capsule as its first shape");
  require(body.enabled(), "moveCharacter", "the body is disabled");
  require(finite(displacement) && std::isfinite(stepOffset) && stepOffset >= 0 && std::isfinite(skinWidth) &&
              skinWidth >= 0,
          "moveCharacter", "displacement, step offset and skin width must be finite, the last two not negative");
  const MoveResult result = impl_->moverOf(body).move(toBt(displacement), stepOffset, skinWidth);
  const btTransform& t = body.object().getWorldTransform();
  // Goes through setPose so that the partner pairs hear of the move. Only the position changes;
  // the rotation is the one the body has.
  setPose(capsule, result.newPosition, toGlm(t.getRotation()));
  return result;
}

}  // namespace engine
