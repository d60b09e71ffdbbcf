#pragma once
// A rigid-body world: bodies with shapes, a fixed-step simulation, trigger
// overlaps and scene queries. Gravity is 9.81 m/s² along -y.
//
// Errors: bad input (a malformed BodyDesc, a stale or empty BodyId, a layer
// outside 0..31, a non-positive cast radius, non-finite numbers) throws
// std::invalid_argument with a one-line message naming what was wrong.
//
// Where Bullet is bypassed (engine/physics/bullet/, about 1,000 lines), each
// giving Bullet's own answer under its condition, and the test that holds
// it to that:
// - CastMemo: a ray, or a capsule's or sphere's sweep, against a body that
//   is one box (alone or the one child of a compound) is answered again
//   without the search when every input (shapes, poses, collector flags,
//   the closest hit so far) is the same bit for bit. CastMemoTest.
// - CapsuleClearance: a capsule, standing or swept without turning, that
//   stays more than 2 mm (kSureClearance) from a body holding one box
//   skips Bullet's overlap test and sweep against it; anything nearer, or
//   any other shape, goes to Bullet. CapsuleClearanceTest.
// - The still leaves' flat list (QueryBroadphase): a long ray tests the
//   still tree's leaves, at most 128, side by side in the order the tree's
//   walk meets them, with Bullet's slab arithmetic; the list is rebuilt
//   whenever the still tree changed, and a move's region serves only while
//   the still tree stays. QueryBroadphaseTest.
// - ShapeOverlap: a trigger pair of boxes, upright capsules, spheres or
//   compounds of them, but not two boxes, is tested by exact distance
//   against Bullet's margin-rounded shapes instead of its contact search.
//   ShapeOverlapTest.
// - PartnerPairs: a moved body that is neither a trigger nor dynamic,
//   which the pair filter pairs only with those, is tested against their
//   leaves alone instead of Bullet's walk of both trees; the live pairs
//   are the same, their order in the cache is not. PartnerPairsTest.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/Hit.h"
#include "engine/physics/MoveResult.h"
#include "engine/physics/TriggerEvents.h"

namespace engine {

struct BodyPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PhysicsWorld {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  // Every layer except "Ignore Raycast".
  static constexpr std::uint32_t kDefaultQueryMask = ~(1u << kIgnoreRaycastLayer);
  // Casts are cut to this length; longer ones lose precision.
  static constexpr float kMaxCastDistance = 100000.0f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId createBody(const BodyDesc& desc);
  // Ends the body's overlaps (reported after the next step) and frees it.
  void remove(BodyId body);
  bool contains(BodyId body) const;

  // Before a step: static and dynamic bodies jump there, a kinematic body
  // takes it as the target it moves to during the step. Queries see the
  // new pose at once.
  void setPose(BodyId body, glm::vec3 position, glm::quat rotation);
  BodyPose pose(BodyId body) const;
  void setScale(BodyId body, glm::vec3 scale);
  // Replaces the body's shapes (checked like createBody's) and keeps its
  // overlaps, contacts and motion.
  void setShapes(BodyId body, std::vector<Shape> shapes);
  void setLayer(BodyId body, int layer);
  // A disabled body is out of the world: no contacts, hits or overlaps;
  // its overlaps end (reported after the next step).
  void setEnabled(BodyId body, bool enabled);
  bool enabled(BodyId body) const;
  std::uint64_t user(BodyId body) const;

  // All layers collide with each other until told otherwise.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  // The two bodies neither collide nor report overlaps; queries still see
  // both.
  void ignoreCollision(BodyId a, BodyId b, bool ignore = true);

  // Whether casts hit trigger bodies (default true).
  void setQueriesHitTriggers(bool hit);
  bool queriesHitTriggers() const;

  // One simulation step of exactly dt seconds, then the trigger overlaps
  // are brought up to date (see triggerEvents).
  void step(float dt);
  // Overlaps that began and ended during the last step. Only pairs where
  // one side is a trigger and one side can move (dynamic, kinematic or a
  // mover) are tracked, and only between layers that collide.
  const TriggerEvents& triggerEvents() const;
  // The tracked overlaps the body is in as of the last step, less those
  // ended since by a removal; sorted like the events.
  std::vector<TriggerPair> overlapsOf(BodyId body) const;

  // Casts skip shapes that contain their origin, so a ray from inside a
  // character's capsule does not hit that capsule. `dir` need not be unit
  // length; a zero direction hits nothing.
  std::optional<Hit> raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance = kMaxCastDistance,
                             std::uint32_t layerMask = kDefaultQueryMask) const;
  // Every hit on the ray in the order the broadphase finds them: NOT
  // sorted by distance.
  std::vector<Hit> raycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance = kMaxCastDistance,
                              std::uint32_t layerMask = kDefaultQueryMask) const;
  // The closest shape that a sphere of `radius` meets when its centre moves
  // from `origin` along `dir`. Shapes that contain the origin or that the
  // sphere already touches at its start are skipped.
  std::optional<Hit> sphereCast(glm::vec3 origin, float radius, glm::vec3 dir, float maxDistance = kMaxCastDistance,
                                std::uint32_t layerMask = kDefaultQueryMask) const;
  // The closest hit between the two points.
  std::optional<Hit> linecast(glm::vec3 from, glm::vec3 to, std::uint32_t layerMask = kDefaultQueryMask) const;

  // Moves a non-dynamic body whose first shape is a capsule by
  // `displacement`, sliding along what it meets and climbing steps up to
  // `stepOffset` high, keeping `skinWidth` away from other surfaces. Only
  // non-trigger bodies on layers that collide with its own block it, and
  // not those it ignores. The caller adds gravity to the displacement.
  MoveResult moveCharacter(BodyId capsule, glm::vec3 displacement, float stepOffset, float skinWidth);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
