#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace kit {

// A trigger volume that, the first time the player walks in, gives each of
// its NPCs a new home at `moveTo` (running there when `runToPos` is set)
// and, with `faceMoveTo`, turns them towards it first.
class MoveTrigger : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> npcsToMove;
  engine::Ref<engine::Object> moveTo;
  bool runToPos = true;
  bool faceMoveTo = false;
  bool used = false;

  void onTriggerEnter(engine::Collider& other) override;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
