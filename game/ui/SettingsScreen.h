#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Slider;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayerSettings;

// The settings screen, from the menu's gear and the pause panel: sliders
// for the music and effects volumes (0..1 for 0..100 %) and the look speed
// (as the pause panel's), on/off buttons for captions, the steps arc,
// vibration, the left-handed layout and large text, and the graphics
// quality (auto, high, low). Each choice is stored at once (a slider's once
// the finger lets go) and takes effect at once through `settings`; the
// volumes follow a slider while it moves. Each button shows its value in
// the label next to it, in the words of `onLabel`, `offLabel` and
// `qualityLabels`.
class SettingsScreen : public engine::Component {
 public:
  engine::Ref<PlayerSettings> settings;  // the scene's; set on each instance
  engine::Ref<engine::Slider> music;
  engine::Ref<engine::Slider> effects;
  engine::Ref<engine::Slider> look;
  engine::Ref<engine::Text> captions;
  engine::Ref<engine::Text> stepsArc;
  engine::Ref<engine::Text> vibration;
  engine::Ref<engine::Text> leftHanded;
  engine::Ref<engine::Text> largeText;
  engine::Ref<engine::Text> quality;
  std::string onLabel = "ON";
  std::string offLabel = "OFF";
  std::vector<std::string> qualityLabels;

  void onEnable() override;
  void update() override;

  void ToggleCaptions();
  void ToggleStepsArc();
  void ToggleVibration();
  void ToggleLeftHanded();
  void ToggleLargeText();
  void NextQuality();
  void Close();

  static void registerType(engine::TypeRegistry& r);

 private:
  void showValues();
  void storeSliders();

  bool wasHeld_ = false;
};

}  // namespace game
