#pragma once
#include "engine/core/Object.h"

namespace engine {
class Slider;
class TypeRegistry;
}  // namespace engine

namespace kit {
class Look;
}

namespace game {

// The look-speed setting of the pause panel: its slider (and the buttons
// beside it) scale how fast the look area, the mouse and the pad turn the
// view, 1 as designed. The choice is kept in the settings store as
// "LookSensitivity", in percent; absent, it is 100. It belongs on an object
// active from the scene's start, so the stored choice holds at once.
class LookSensitivity : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<kit::Look> look;
  // How far one press of Slower or Faster moves the setting.
  float step = 0.25f;

  void start() override;
  // Takes the stored setting again, as the settings screen changed it.
  void reload();
  // Follows the slider; stores the setting once the finger lets go.
  void update() override;
  void Slower();
  void Faster();

  static void registerType(engine::TypeRegistry& r);

 private:
  void apply(float scale);
  void store();

  bool wasHeld_ = false;
};

}  // namespace game
