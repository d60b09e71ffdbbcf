#pragma once
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Tells the player, once a run, when progress cannot be saved right now (a
// full disk, a store that can only be read): it shows `notice` for
// `showFor` seconds on the menu. What is earned meanwhile stays in memory
// and is saved as soon as the store takes it again.
class SaveWarning : public engine::Component {
 public:
  engine::Ref<engine::Object> notice;
  float showFor = 6;

  void start() override;
  void Hide();

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
