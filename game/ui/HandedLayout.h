#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The HUD for either hand. Left-handed, every one of `controls` changes
// sides: its anchors and pivot mirror across the screen's middle and its
// offset takes the matching entry of `leftPositions` (mirrored from the
// right-handed one where the list has none), so the stick and its buttons
// go right and the task, Jump and Crouch left.
class HandedLayout : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> controls;
  std::vector<engine::Vec2> leftPositions;

  void awake() override;
  void setLeftHanded(bool left);
  bool leftHanded() const { return left_; }

  static void registerType(engine::TypeRegistry& r);

 private:
  struct Placing {
    engine::Vec2 anchorMin, anchorMax, pivot, position;
  };
  std::vector<Placing> right_;  // as the content lays them out
  bool left_ = false;
};

}  // namespace game
