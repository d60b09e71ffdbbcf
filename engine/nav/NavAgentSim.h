#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// How one agent moves on a navmesh, apart from any scene: it walks the
// corners of its path, speeding up and slowing down at its acceleration,
// turns its facing towards where it goes at its angular speed, and always
// stands on the mesh surface. An agent that is not on the mesh does not
// move. Everything is plain arithmetic on the frame time: the same calls
// give the same motion.
class NavAgentSim {
 public:
  struct Params {
    float speed = 3.5f;           // top speed, m/s
    float acceleration = 8.0f;    // m/s², for speeding up and braking
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0;   // arrives this far (along the path) from the goal
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;  // brakes so as to come to rest at the goal
  };
  Params params;

  // The mesh the agent walks on (it may be null); the agent finds its place
  // again at its position.
  void setMesh(const NavMesh* mesh);
  const NavMesh* mesh() const { return mesh_; }

  // Puts the agent on the nearest point of the mesh within two radii across
  // and one height up or down, at rest, and plans again towards its
  // destination. False (and off the mesh, standing at `pos`) when there is
  // no such point.
  bool warp(Vec3 pos);
  // Plans a path to the mesh point nearest `target`. False, changing
  // nothing, when the agent is off the mesh or no point is near `target`.
  bool setDestination(Vec3 target);
  // Forgets the path and the destination.
  void resetPath();

  // A stopped agent keeps its path but does not move.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }

  void update(float dt);

  bool onNavMesh() const { return onMesh_; }
  bool hasPath() const { return next_ < corners_.size(); }
  // Path length from the agent to the end of its path; with no path left,
  // the straight distance to the goal (0 with no destination).
  float remainingDistance() const;
  Vec3 position() const { return position_; }
  Vec3 velocity() const { return velocity_; }
  float currentSpeed() const { return speed_; }
  // Facing about y in degrees, in [0, 360); 0 faces +z.
  float yaw() const { return yaw_; }
  void setYaw(float degrees);
  // The goal on the mesh, once a destination is set.
  std::optional<Vec3> destination() const;
  // The corners still ahead, the next one first.
  std::vector<Vec3> cornersAhead() const;

 private:
  void replan();
  float distanceToStop() const;
  void walk(float distance);
  void turnTowards(Vec3 direction, float dt);

  const NavMesh* mesh_ = nullptr;
  unsigned generation_ = 0;
  bool onMesh_ = false;
  NavPoint place_;
  Vec3 position_{0};
  std::optional<NavPoint> goal_;
  std::optional<Vec3> requested_;
  std::vector<Vec3> corners_;
  size_t next_ = 0;
  float speed_ = 0;
  Vec3 velocity_{0};
  float yaw_ = 0;
  bool stopped_ = false;
};

}  // namespace engine
