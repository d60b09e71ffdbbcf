#pragma once
#include "engine/core/Component.h"

#include "bench/house/HouseCounts.h"

namespace bench {

// The first object of the house: it counts frames and physics steps before
// any agent runs, so that agents read the time of the step they are in.
class StepClock : public engine::Component {
 public:
  static constexpr double kStep = 0.02;

  explicit StepClock(HouseCounts& counts) : counts_(&counts) {}

  void update() override { ++counts_->frames; }
  void fixedUpdate() override { ++counts_->physicsSteps; }
  // Time of the current step: 0.02 k for step k.
  double now() const { return kStep * static_cast<double>(counts_->physicsSteps); }

 private:
  HouseCounts* counts_;
};

}  // namespace bench
