#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerEvents.h"

namespace engine {

// A trigger overlap with the colliders of its two sides.
struct ColliderOverlap {
  TriggerPair pair;
  Ref<Collider> trigger;
  Ref<Collider> other;
};

}  // namespace engine
