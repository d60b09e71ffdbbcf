#pragma once
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The teacher's sight: a single ray straight ahead along its object's
// forward axis. The player is seen only when nothing stands in between.
class LookForward : public engine::Component {
 public:
  void fixedUpdate() override;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
