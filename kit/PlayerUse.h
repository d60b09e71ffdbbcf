#pragma once
#include "engine/core/Object.h"

namespace kit {

// The player's use action: a press of "Use" looks along the main camera's
// view up to `useRange` units and commands the friendly NPC it meets (one
// of faction 1 that follows on use).
class PlayerUse : public engine::Component {
 public:
  float useRange = 3;

  void update() override;
  // Uses what is in front of the view now.
  void Use();

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
