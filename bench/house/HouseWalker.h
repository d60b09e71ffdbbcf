#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CharacterController;
}

namespace bench {

class HouseRun;

// One agent of the workload: every physics step it picks a new destination
// when it arrived or ran out of time, walks its path at 2.5 m/s as a
// kinematic capsule that slides along walls, and looks at the player point.
class HouseWalker : public engine::Component {
 public:
  static constexpr double kSpeed = 2.5;
  static constexpr double kArrive = 0.2;  // arrival radius on the floor
  static constexpr double kCorner = 0.1;  // a corner nearer than this is passed
  static constexpr float kCentreHeight = 1.0f;
  static constexpr float kEyeHeight = 1.6f;

  explicit HouseWalker(HouseRun& run) : run_(&run) {}

  void awake() override;
  void fixedUpdate() override;

  // Starts walking `path` (its first corner where the agent stands) to
  // (x, z); the agent gives up after `deadline`.
  void follow(std::vector<engine::Vec3> path, double x, double z, double deadline);
  engine::Vec3 position() const;
  engine::Vec3 eye() const;

 private:
  void pickWhenDone(engine::Vec3 p, double now);
  engine::Vec3 velocity(engine::Vec3 p);

  HouseRun* run_;
  engine::CharacterController* body_ = nullptr;
  std::vector<engine::Vec3> path_;
  size_t corner_ = 0;
  double destX_ = 0, destZ_ = 0;
  double deadline_ = 0;
};

}  // namespace bench
