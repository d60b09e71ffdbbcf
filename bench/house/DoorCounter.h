#pragma once
#include "engine/core/Component.h"

#include "bench/house/HouseCounts.h"

namespace bench {

// Sits beside a doorway's trigger and counts the agents going in and out.
class DoorCounter : public engine::Component {
 public:
  explicit DoorCounter(HouseCounts& counts) : counts_(&counts) {}

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  HouseCounts* counts_;
};

}  // namespace bench
