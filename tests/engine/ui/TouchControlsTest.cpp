// Fingers on the on-screen controls: each finger owns the control it went
// down on, and the controls feed the named input the character reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ControlsWorld.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Slider.h"

using namespace engine;
using uitest::ControlsWorld;

namespace {

using TouchControls = ControlsWorld;

TEST_F(TouchControls, TwoFingersDriveStickAndLookIndependently) {
  ui.queuePointer(1, kStick + Vec2(60, 0), true);  // half way to the right
  ui.queuePointer(2, kLook, true);
  // The presses get a frame of their own, so that the move queued next is measured as a drag from
  // the point where the finger landed.
  frames(1);
  ui.queuePointerMove(2, kLook + Vec2(5, 0));  // 300 px/s: half the full turn rate
  frames(2);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
  EXPECT_NEAR(axis("Look X"), 0.5f, 1e-4);

  // The look finger slides over the stick: the stick stays where finger 1
  // holds it, and the look still follows finger 2.
  ui.queuePointerMove(2, kStick + Vec2(0, -100));
  frames(2);
  // Had the stick taken finger 2, which is now 100 pixels above its centre, Vertical would read
  // about 0.83 instead of 0.
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
  EXPECT_EQ(object("LookArea").get<LookArea>().owner(), 2);

  // A third finger landing on the held stick does not take it.
  ui.queuePointer(3, kStick + Vec2(-100, 0), true);
  // The third finger moves as well as lands, so a stick that listened to any finger would swing to
  // the left here.
  ui.queuePointerMove(3, kStick + Vec2(-110, 0));
  frames(2);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f);
  EXPECT_EQ(stick().owner(), 1);

  // The stick follows only its own finger; a still look finger turns nothing.
  ui.queuePointerMove(1, kStick + Vec2(0, -200));
  frames(2);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
  // The finger is 200 pixels up, beyond the base radius of 120, so the deflection is cut to 1. Up
  // on the screen is positive on this axis.
  EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(axis("Look X"), 0.0f);

  ui.queuePointer(1, kStick, false);
  frames(2);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
  EXPECT_FALSE(stick().held());
  // Lifting finger 1 frees the stick alone; the look area keeps its own finger.
  EXPECT_EQ(object("LookArea").get<LookArea>().owner(), 2);
}

TEST_F(TouchControls, StickDeflectionIsCutToTheUnitCircle) {
  struct Case {
    Vec2 at;
    Vec2 axes;
  };
  // Offsets are divided by the radius of 120, y is negated, and anything longer than 1 is scaled
  // back to length 1. (-90, -90) gives 0.75 on each axis, a length of about 1.06, so both come
  // down to 0.7071. The last case shows that a press counts anywhere in the rect, even outside the
  // round base.
  const std::vector<Case> cases = {
      {kStick, {0, 0}},
      {kStick + Vec2(120, 0), {1, 0}},
      {kStick + Vec2(0, 60), {0, -0.5f}},  // screen y down: backwards
      {kStick + Vec2(-90, -90), {-0.7071f, 0.7071f}},
      {kStick + Vec2(119, 119), {0.7071f, -0.7071f}},  // a corner of the rect, outside the base
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.y);
    ui.queuePointer(1, c.at, true);
    frames(2);
    EXPECT_NEAR(axis("Horizontal"), c.axes.x, 1e-3);
    EXPECT_NEAR(axis("Vertical"), c.axes.y, 1e-3);
    EXPECT_NEAR(stick().knob().x, c.axes.x, 1e-3);
    // The finger goes up before the next case, since a held stick would not treat the next press
    // as a new touch.
    ui.queuePointer(1, c.at, false);
    frames(2);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
  }
}

TEST_F(TouchControls, LookRatesFollowDragSpeed) {
  struct Case {
    const char* what;
    Vec2 move;
    Vec2 rates;
  };
  // Pixels moved in one frame, times 60, over the full-rate speed of 600 pixels per second: 2.5
  // gives 150 / 600 = 0.25. Each axis is cut on its own, so in the fast drag x stops at -1 while y
  // keeps 240 / 600 = 0.4, negative because the finger moves down.
  const std::vector<Case> cases = {
      {"slow drag right", {2.5f, 0}, {0.25f, 0}},
      {"drag up turns up", {0, -5}, {0, 0.5f}},
      {"fast drag is cut to the full rate", {-400, 4}, {-1, -0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.queuePointer(1, kLook, true);
    frames(1);
    ui.queuePointerMove(1, kLook + c.move);
    frames(2);
    EXPECT_NEAR(axis("Look X"), c.rates.x, 1e-4);
    EXPECT_NEAR(axis("Look Y"), c.rates.y, 1e-4);
    frames(1);  // the finger rests: no turn
    EXPECT_FLOAT_EQ(axis("Look X"), 0.0f);
    ui.queuePointer(1, kLook, false);
    frames(1);
  }
}

TEST_F(TouchControls, ButtonHoldsItsNameWhileTheFingerRests) {
  ui.queuePointer(4, kFire, true);
  frames(2);
  EXPECT_TRUE(button("Fire"));
  frames(1);
  EXPECT_TRUE(button("Fire"));
  // getButtonDown reports only the frame of the press, while the button itself stays true for as
  // long as the finger is down.
  EXPECT_FALSE(input.getButtonDown("Fire"));
  ui.queuePointer(4, kFire, false);
  frames(2);
  EXPECT_FALSE(button("Fire"));

  // A tap inside one frame still presses for a frame: the frame whose UI
  // pass takes it up.
  ui.queuePointer(4, kFire, true);
  ui.queuePointer(4, kFire, false);
  frames(1);
  EXPECT_TRUE(input.getButtonDown("Fire"));
  frames(1);
  EXPECT_FALSE(button("Fire"));
}

TEST_F(TouchControls, HidingOrLockingAHeldControlLetsGo) {
  struct Case {
    const char* what;
    // Takes the stick away from the finger that is holding it.
    std::function<void()> take;
  };
  const std::vector<Case> cases = {
      {"controls hidden", [&] { object("Controls").setActive(false); }},
      {"stick disabled", [&] { stick().setEnabled(false); }},
      {"stick locked", [&] { stick().setInteractable(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.queuePointer(1, kStick + Vec2(120, 0), true);
    ui.queuePointer(2, kFire, true);
    frames(2);
    // The stick must be fully deflected first, or the zero checked after the take would prove
    // nothing.
    ASSERT_FLOAT_EQ(axis("Horizontal"), 1.0f);
    c.take();
    frames(1);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_FALSE(stick().held());
    // Moving the finger that held it brings nothing back.
    ui.queuePointerMove(1, kStick + Vec2(100, 0));
    frames(2);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    // Both fingers go up and all three switches are put back, whichever one this case used, so
    // that the next case starts with free controls.
    ui.queuePointer(1, kStick, false);
    ui.queuePointer(2, kFire, false);
    object("Controls").setActive(true);
    stick().setEnabled(true);
    stick().setInteractable(true);
    frames(2);
  }
}

TEST_F(TouchControls, PanelsAndAdsCoverTheControls) {
  struct Case {
    const char* what;
    // Puts the cover up when given true and takes it away when given false.
    std::function<void(bool)> cover;
  };
  const std::vector<Case> cases = {
      {"fail panel", [&](bool on) { object("FailPanel").setActive(on); }},
      {"ad on screen", [&](bool on) { ui.setCoveredByAd(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.cover(true);
    ui.queuePointer(1, kStick + Vec2(120, 0), true);
    ui.queuePointer(2, kFire, true);
    frames(2);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_FALSE(button("Fire"));
    EXPECT_FALSE(ui.reachable(stick()));
    // The fingers lift while the cover is still up, so none is left down when the controls come
    // back.
    ui.queuePointer(1, kStick, false);
    ui.queuePointer(2, kFire, false);
    c.cover(false);
    frames(1);
    EXPECT_TRUE(ui.reachable(stick()));
  }
}

TEST_F(TouchControls, ASliderPutsItsKnobUnderTheFinger) {
  Object& bar = scene.createObject("Bar", scene.findPath("Canvas"));
  auto& rect = bar.addComponent<RectTransform>();
  // Anchored at the canvas's top-left corner, the bar spans x from 440 to 840 and y from 80 to
  // 120.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = {440, 80};
  rect.sizeDelta = {400, 40};
  auto& slider = bar.addComponent<Slider>();
  slider.maxValue = 2.0f;
  frames(1);
  ui.queuePointer(1, {540, 100}, true);
  frames(1);
  // The finger is 100 pixels along a bar of 400, a fraction of 0.25, and a quarter of the range
  // from 0 to 2 is 0.5.
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  EXPECT_TRUE(slider.held());
  ui.queuePointerMove(1, {1000, 300});  // past the right end, off the bar
  frames(1);
  // The finger is 560 pixels along, cut to the bar's 400. It is also well below the bar, yet the
  // slider follows it because it was pressed there.
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  ui.queuePointer(1, {1000, 300}, false);
  frames(1);
  EXPECT_FALSE(slider.held());
  EXPECT_FLOAT_EQ(slider.fraction(), 1.0f);
  slider.setValue(-3.0f);
  // Values set from code are cut to the range too, not just those that come from a finger.
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

TEST(TouchControlFields, BadValuesAreNamed) {
  struct Case {
    const char* type;
    const char* fields;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"Joystick", R"("knobSize": 0)", "Joystick: knobSize must lie in (0, 1]"},
      {"Joystick", R"("verticalAxis": "")", "Joystick: a joystick needs both axis names"},
      {"LookArea", R"("fullRateSpeed": -1)", "LookArea: fullRateSpeed must be positive"},
      {"TouchButton", R"("button": "")", "TouchButton: a touch button needs a button name"},
  };
  // The process id keeps test processes running at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ph-ui-controls-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the loader opens it. Each case overwrites the file of the one before.
    std::ofstream(dir / "bad.json") << R"({"name": "bad", "objects": [{"name": "Ctl", "components": [{"type": ")"
                                    << c.type << R"(", )" << c.fields << "}]}]}";
    engine::Run w(dir.string(), "");
    registerUiTypes(w.types);
    try {
      SceneLoader(*w.scene, w.content, "bad.json").build();
      // Reached only when the loader accepts the bad value, which fails the case.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      // The message must give the file and the JSON path of the component as well as the
      // complaint, so that the bad entry can be found.
      EXPECT_NE(std::string(e.what()).find(std::string("bad.json /objects/0/components/0: ") + c.says),
                std::string::npos)
          << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
