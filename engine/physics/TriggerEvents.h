#pragma once
// Trigger overlaps that began or ended in the last physics step.
#include <vector>

#include "engine/physics/BodyId.h"

namespace engine {

struct TriggerPair {
  // The trigger body; when both are triggers, the one with the lower index.
  BodyId trigger;
  BodyId other;

  bool operator==(const TriggerPair& rhs) const { return trigger == rhs.trigger && other == rhs.other; }
};

// Both lists are sorted by (trigger, other). Deliver `ended` before `began`:
// a body disabled and enabled again before a step appears in both.
struct TriggerEvents {
  std::vector<TriggerPair> began;
  std::vector<TriggerPair> ended;
};

}  // namespace engine
