#pragma once
#include "engine/core/Object.h"

namespace game {

// Deactivates its own object `offDelay` seconds after each activation.
class OffThis : public engine::Component {
 public:
  float offDelay = 0;

  void onEnable() override;
  void OffIt();
  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
