#pragma once
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class HandedLayout;
class LookSensitivity;
class StepsArc;

// Puts the player's settings into effect in its scene: the music and
// effects volumes, the text size and, where the scene has them, the look
// speed, the HUD's hand and the steps arc. It does so as its scene starts
// and again each time the settings screen changes one, so every choice
// holds at once. It belongs on an object active from the scene's start.
class PlayerSettings : public engine::Component {
 public:
  engine::Ref<LookSensitivity> look;
  engine::Ref<HandedLayout> layout;
  engine::Ref<StepsArc> stepsArc;

  void start() override;
  void apply();
  // Only the two volumes, as a slider moves.
  void applyVolumes(int musicPercent, int effectsPercent);

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
