#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavAgentSim.h"

namespace engine {

class TypeRegistry;

// Walks its object over the scene's navmesh towards a destination and turns
// it the way it goes; the object's position is its feet on the mesh. Each
// frame it advances after the components' update. Disabled, it leaves its
// object where it stands; enabled again, it snaps the object onto the mesh
// and walks on to the destination it had. Moving the object in code while
// the agent is enabled puts the agent there too. Its object's colliders
// report trigger overlaps as moving ones, enabled or not.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // top speed, metres per second, >= 0
  float acceleration = 8.0f;    // metres per second squared, >= 0
  float angularSpeed = 120.0f;  // turning rate, degrees per second, >= 0
  float stoppingDistance = 0;   // arrives this near the goal, metres, >= 0
  // How near the mesh the agent finds its place (two radii across, one
  // height up or down); the mesh itself keeps the clearance it was baked
  // with. Metres, > 0.
  float radius = 0.5f;
  float height = 2.0f;
  bool autoBraking = true;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // False when the agent is off the mesh or no point of the mesh is near
  // the target.
  bool setDestination(Vec3 target);
  // The goal on the mesh; the object's own position when none was set.
  Vec3 destination() const;
  void resetPath();
  bool isStopped() const { return sim_.isStopped(); }
  void setStopped(bool stopped) { sim_.setStopped(stopped); }
  // Puts the agent and its object on the mesh at the point nearest `pos`;
  // false (and nothing moved) when the mesh is not near.
  bool warp(Vec3 pos);

  bool hasPath() const { return sim_.hasPath(); }
  float remainingDistance() const { return sim_.remainingDistance(); }
  bool isOnNavMesh() const { return isActiveAndEnabled() && sim_.onNavMesh(); }
  Vec3 velocity() const { return isActiveAndEnabled() ? sim_.velocity() : Vec3(0); }
  // The corners still ahead, the next one first.
  std::vector<Vec3> path() const { return sim_.cornersAhead(); }

  // One frame of motion; the navigation service calls it.
  void advance(float dt);

  static void registerType(TypeRegistry& r);

 private:
  void takeParams();
  void followObject();
  void moveObject();

  NavAgentSim sim_;
  bool registered_ = false;
  // Where the agent last put its object, to notice code moving it.
  Vec3 placedAt_{0};
  float placedYaw_ = 0;
};

}  // namespace engine
