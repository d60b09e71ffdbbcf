#pragma once
// A world with the game's on-screen controls of data/scenes/controls.json:
// a movement stick at (200, 520) of radius 120, a look area over the right
// half, touch buttons for "Fire" (1100, 560), "Toggle Camera" (1100, 380),
// "Jump" (940, 620), "Crouch" (940, 500), "Sprint" (380, 620) and "Use"
// (780, 620), a pause button at (60, 60) that shows PausePanel, and a
// hidden FailPanel.
// The screen is the 1280×720 reference, so screen and reference pixels agree.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Run.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/KeyRouting.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiTypes.h"
#include "engine/QuietWorld.h"

namespace uitest {

struct ControlsWorld : testing::Test {
  static constexpr float kDt = 1.0f / 60;
  const engine::Vec2 kStick{200, 520}, kLook{900, 200}, kFire{1100, 560}, kPause{60, 60};

  engine::Run w{std::string(PH_TEST_DATA) + "/engine/ui/data", ""};
  engine::Scene& scene = *w.scene;
  engine::Ui& ui = scene.service<engine::Ui>();
  engine::Input& input = scene.input();
  engine::KeyRouting keys{scene, engine::ControlMap::load(w.content)};

  void SetUp() override {
    engine::registerUiTypes(w.types);
    testworld::quiet(w);
    scene.loadNow(1);
    frames(1);
  }
  // Frames as the window runs them: routed keys first, then the frame. What
  // a control writes in one frame is read from the next frame's sample on.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      keys.apply();
      scene.frame(kDt);
    }
  }
  engine::Object& object(const char* name) {
    engine::Object* o = scene.findPath(std::string("Canvas/") + name);
    if (!o) {
      o = scene.findPath(std::string("Canvas/Controls/") + name);
      if (!o) throw std::runtime_error(std::string("the controls scene has no ") + name);
    }
    return *o;
  }
  engine::Joystick& stick() { return object("MoveStick").get<engine::Joystick>(); }
  float axis(const char* name) const { return input.getAxis(name); }
  bool button(const char* name) const { return input.getButton(name); }
};

}  // namespace uitest
