#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/physics/ColliderOverlap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class CharacterController;
class ColliderBodies;
class Rigidbody;
class Scene;

// The scene's physics, reached by game code as `scene().service<Physics>()`. Before
// each fixed step every collider takes its pose from its transform; after
// it, moving rigid bodies write theirs back and the overlaps that began or
// ended are delivered to the components of both objects (ends first, each
// list in a fixed order). An overlap also ends when either side is
// deactivated, disabled or destroyed: the remaining side hears of it at
// once. Queries see the colliders where the last step (or syncTransforms)
// put them; bad arguments throw a ContentError.
class Physics : public Service {
 public:
  static constexpr const char* kServiceName = "physics";
  // Every layer except "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = PhysicsWorld::kDefaultQueryMask;
  static constexpr std::uint32_t kAllLayers = PhysicsWorld::kAllLayers;
  static constexpr float kInfinity = PhysicsWorld::kMaxCastDistance;

  explicit Physics(Scene& scene);
  ~Physics() override;

  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                    std::uint32_t layerMask = kDefaultRaycastLayers);
  // Every hit along the ray, in the order the broadphase finds them: not
  // sorted by distance.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                     std::uint32_t layerMask = kDefaultRaycastLayers);
  // Skips what the sphere already touches where it starts.
  std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kDefaultRaycastLayers);
  std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, std::uint32_t layerMask = kDefaultRaycastLayers);
  // Whether queries hit trigger colliders (default true).
  bool queriesHitTriggers() const { return world_.queriesHitTriggers(); }
  void setQueriesHitTriggers(bool hit) { world_.setQueriesHitTriggers(hit); }

  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  // The two colliders neither touch nor report overlaps.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  // An object moved by code every step (a navigation agent's): its colliders
  // report trigger overlaps like those of moving bodies.
  void setMover(Object& object, bool mover);
  // Takes every collider's pose from its transform now, as before a step.
  void syncTransforms();
  MoveResult moveCharacter(CharacterController& controller, Vec3 motion);

  PhysicsWorld& world() { return world_; }

  // A collider joins while it is enabled on an active object.
  void add(Collider& collider);
  void remove(Collider& collider);
  // The collider is going away without callbacks (the scene is torn down).
  void forget(Collider& collider);
  // A rigid body is live while it is enabled on an active object.
  void add(Rigidbody& body);
  void remove(Rigidbody& body);

  void beforeStep(float dt) override;
  void step(float dt) override;
  void afterStep() override;
  void sceneUnloading() override;
  void sceneBuilt() override;

 private:
  struct Due {
    ColliderOverlap overlap;
    bool enter;
  };

  std::optional<RaycastHit> toHit(const std::optional<Hit>& hit) const;
  void queue(const std::vector<TriggerPair>& pairs, bool enter);
  void deliver(const ColliderOverlap& overlap, bool enter);
  void dropped(BodyId body, std::vector<ColliderOverlap> overlaps);

  Scene& scene_;
  PhysicsWorld world_;
  // Behind a pointer: the bodies are Bullet-bound and private to the room.
  std::unique_ptr<ColliderBodies> bodies_;
  // The last step's ends and begins, told from next_ on. The world keeps
  // which overlaps stand; until they are told, the step's changes are
  // only news to the components.
  std::vector<Due> due_;
  std::size_t next_ = 0;
  // Bodies leave without callbacks: the scene is being torn down.
  bool silent_ = false;
};

// Adds the physics service to the scene; `scene.service<Physics>()` reaches it.
void installPhysics(Scene& scene);

}  // namespace engine
