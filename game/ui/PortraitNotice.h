#pragma once
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The menus are laid out for a phone held sideways. While the screen is
// taller than wide, `notice` (a panel over the whole screen that asks to
// turn the device and takes every tap) stands in for them.
class PortraitNotice : public engine::Component {
 public:
  engine::Ref<engine::Object> notice;

  void update() override;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
