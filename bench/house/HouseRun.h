#pragma once
#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "engine/Run.h"

#include "bench/house/HouseCounts.h"
#include "bench/house/HousePlan.h"
#include "bench/house/HouseStream.h"

namespace bench {

class HouseWalker;
class StepClock;

// The house workload in the engine: a scene of static box colliders, a
// navmesh baked over them, door triggers and N walking agents, driven by
// the engine's own frames. The constructor does the whole set-up (house,
// bake, spawn points, first destinations); runFrames then simulates.
// A set-up that cannot place an agent throws std::runtime_error.
class HouseRun {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kFrames = 3600;
  static constexpr int kAgentLayer = 8;
  static constexpr int kTriggerLayer = 9;
  // Where every agent looks: the middle of the doorway at the house's
  // centre, eye high.
  static constexpr engine::Vec3 kPlayer{0.0f, 1.6f, 0.0f};

  // With `keptNav`, the navmesh kept in that file when it fits the house,
  // else one baked here (and a line on standard error says why).
  explicit HouseRun(int agents, const std::filesystem::path& keptNav = {});
  HouseRun(const HouseRun&) = delete;
  HouseRun& operator=(const HouseRun&) = delete;

  void runFrames(int frames);

  // Whether (x, z) lies on the floor part of the navmesh.
  bool onFloorMesh(double x, double z) const;
  // Draws points until one makes a trip for the walker, and starts it on
  // that trip; false when none was found.
  bool chooseDestination(HouseWalker& walker, double now);
  // Casts the eye ray to the player point against the static house and
  // counts it; true when something lies between.
  bool lookAtPlayer(engine::Vec3 eye);
  // Time of the physics step in progress.
  double now() const;

  HouseCounts& counts() { return counts_; }
  const HouseCounts& counts() const { return counts_; }
  const std::vector<HouseWalker*>& walkers() const { return walkers_; }
  // The time to make the navmesh ready: its bake, or its load when kept.
  double bakeMilliseconds() const { return bakeMs_; }
  bool navKept() const { return navKept_; }
  // Writes the navmesh where a later run takes it as kept.
  void keepNav(const std::filesystem::path& file) const;
  int navPolygons() const;
  engine::Scene& scene() { return *world_.scene; }

 private:
  void buildHouse();
  void bake(const std::filesystem::path& keptNav);
  void spawn(int agents);

  HouseCounts counts_;
  HouseStream stream_;
  Furniture furniture_;
  std::vector<HouseWalker*> walkers_;
  StepClock* clock_ = nullptr;
  double bakeMs_ = 0;
  bool navKept_ = false;
  // Last, so that the scene goes before what its components point at.
  engine::Run world_;
};

}  // namespace bench
