// Keys, mouse and pad act through the on-screen controls: the same names a
// finger feeds, and nothing while the control is out of a finger's reach.
#include <gtest/gtest.h>

#include <functional>

#include "ControlsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

using namespace engine;
using uitest::ControlsWorld;

namespace {

using KeyRoutes = ControlsWorld;

// One way of working a control, and what the named input then reads.
struct Route {
  const char* what;
  std::function<void(KeyRouting&, Ui&, bool)> work;  // true: start, false: stop
  const char* name;
  float expected;  // an axis value, or 1 for a button held
};

void key(KeyRouting& k, const char* name, bool on) { k.key(name, on); }

// The table is built once and shared. Its functions capture nothing and receive the router and the
// Ui as arguments, so no entry holds on to the world of a test that has ended.
const std::vector<Route>& routes() {
  // Two entries have less obvious numbers. W and D together make a diagonal of length 1, so each
  // axis reads 0.7071 instead of 1. A pad deflection of 0.1 lies in the dead zone and must read
  // exactly as no deflection.
  static const std::vector<Route> all = {
      {"finger on the stick",
       [](KeyRouting&, Ui& ui, bool on) {
         // Screen y grows downwards, so 400 lies 120 pixels above the stick's centre at 520. That
         // equals its radius and gives the full deflection of 1.
         ui.queuePointer(1, {200, 400}, on);
       },
       "Vertical", 1},
      {"W", [](KeyRouting& k, Ui&, bool on) { key(k, "W", on); }, "Vertical", 1},
      {"Up arrow", [](KeyRouting& k, Ui&, bool on) { key(k, "Up", on); }, "Vertical", 1},
      {"S", [](KeyRouting& k, Ui&, bool on) { key(k, "S", on); }, "Vertical", -1},
      {"A", [](KeyRouting& k, Ui&, bool on) { key(k, "A", on); }, "Horizontal", -1},
      {"Right arrow", [](KeyRouting& k, Ui&, bool on) { key(k, "Right", on); }, "Horizontal", 1},
      {"W and D", [](KeyRouting& k, Ui&, bool on) { key(k, "W", on), key(k, "D", on); }, "Horizontal", 0.7071f},
      {"pad left stick up", [](KeyRouting& k, Ui&, bool on) { k.padAxis("lefty", on ? -1.0f : 0.0f); }, "Vertical", 1},
      {"pad left stick in its dead zone", [](KeyRouting& k, Ui&, bool on) { k.padAxis("leftx", on ? 0.1f : 0.0f); },
       "Horizontal", 0},
      {"finger dragging the look area",
       [](KeyRouting&, Ui& ui, bool on) {
         ui.queuePointer(2, {900, 200}, on);
         // A look area needs movement, not just a touch: the finger goes down and is dragged 5
         // pixels to the right, which is expected to read 0.5. Nothing is moved when the finger
         // lifts.
         if (on) ui.queuePointerMove(2, {905, 200});
       },
       "Look X", 0.5f},
      {"pad right stick", [](KeyRouting& k, Ui&, bool on) { k.padAxis("rightx", on ? 1.0f : 0.0f); }, "Look X", 1},
      {"finger on the task button",
       [](KeyRouting&, Ui& ui, bool on) {
         ui.queuePointer(3, {1100, 560}, on);
       },
       "Fire", 1},
      {"E", [](KeyRouting& k, Ui&, bool on) { key(k, "E", on); }, "Fire", 1},
      {"Enter", [](KeyRouting& k, Ui&, bool on) { key(k, "Return", on); }, "Fire", 1},
      {"pad x", [](KeyRouting& k, Ui&, bool on) { k.padButton("x", on); }, "Fire", 1},
      {"pad right trigger", [](KeyRouting& k, Ui&, bool on) { k.padAxis("righttrigger", on ? 0.9f : 0.0f); }, "Fire",
       1},
      {"C", [](KeyRouting& k, Ui&, bool on) { key(k, "C", on); }, "Toggle Camera", 1},
      {"pad y", [](KeyRouting& k, Ui&, bool on) { k.padButton("y", on); }, "Toggle Camera", 1},
      {"Space", [](KeyRouting& k, Ui&, bool on) { key(k, "Space", on); }, "Jump", 1},
      {"pad a", [](KeyRouting& k, Ui&, bool on) { k.padButton("a", on); }, "Jump", 1},
      {"Left Ctrl", [](KeyRouting& k, Ui&, bool on) { key(k, "Left Ctrl", on); }, "Crouch", 1},
      {"Left Shift", [](KeyRouting& k, Ui&, bool on) { key(k, "Left Shift", on); }, "Sprint", 1},
      {"F", [](KeyRouting& k, Ui&, bool on) { key(k, "F", on); }, "Use", 1},
      {"pad right shoulder", [](KeyRouting& k, Ui&, bool on) { k.padButton("rightshoulder", on); }, "Use", 1},
  };
  return all;
}

// An axis value, or 1 while a button is held.
float reading(const Input& in, std::string_view name) {
  // Names outside this list are read as buttons, so a route feeding another axis needs its name
  // added here.
  for (std::string_view axis : {"Horizontal", "Vertical", "Look X", "Look Y"})
    if (name == axis) return in.getAxis(name);
  return in.getButton(name) ? 1.0f : 0.0f;
}

TEST_F(KeyRoutes, EveryInputKindFeedsTheSameNames) {
  for (const Route& r : routes()) {
    SCOPED_TRACE(r.what);
    r.work(keys, ui, true);
    // The second frame is needed for the on-screen controls, whose output from one frame is
    // sampled in the next.
    frames(2);
    EXPECT_NEAR(reading(input, r.name), r.expected, 1e-3);
    r.work(keys, ui, false);
    frames(3);
    // Checked for every route, because the next one uses the same world and would otherwise
    // inherit a held input.
    EXPECT_FLOAT_EQ(reading(input, r.name), 0.0f);
  }
}

// The mouse turns by how far it moved, in window pixels, for the frame it
// moved in: no rate, so no bound and no frame-time dependence.
TEST_F(KeyRoutes, TheMouseFeedsItsMotionWhileTheRightButtonIsHeldOverTheLookArea) {
  // Motion arriving before the right button is down must be dropped, not saved up for when it is
  // pressed.
  keys.mouseMotion({300, 0});
  frames(1);
  EXPECT_FLOAT_EQ(axis("Mouse Look X"), 0.0f) << "without the right button";
  keys.mouseLook(true);
  // Both motions fall into one frame and add up: 700 + 300 gives 1000 sideways. The vertical sign
  // is turned round, so -40, which is up on the screen, reads as +40.
  keys.mouseMotion({700, -40});
  keys.mouseMotion({300, 0});
  frames(1);
  EXPECT_FLOAT_EQ(axis("Mouse Look X"), 1000.0f);
  EXPECT_FLOAT_EQ(axis("Mouse Look Y"), 40.0f);
  frames(1);
  EXPECT_FLOAT_EQ(axis("Mouse Look X"), 0.0f) << "a still mouse turns nothing";
  // The right button is still held from above, so the zero that follows can only come from the
  // panel covering the look area.
  object("FailPanel").setActive(true);
  keys.mouseMotion({300, 0});
  frames(1);
  EXPECT_FLOAT_EQ(axis("Mouse Look X"), 0.0f) << "covered by a panel";
}

TEST_F(KeyRoutes, KeysMoveTheStickTheyStandFor) {
  keys.key("W", true);
  frames(1);
  EXPECT_EQ(stick().knob(), Vec2(0, 1));
  EXPECT_TRUE(stick().held());
  // A finger on the stick at the same time: the stronger deflection wins,
  // and the key letting go leaves the finger's.
  ui.queuePointer(1, {200 + 60, 520}, true);
  frames(2);
  EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
  keys.key("W", false);
  frames(2);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f);
}

// Ways the controls are out of a finger's reach.
struct OutOfReach {
  const char* what;
  std::function<void(ControlsWorld&, bool)> apply;
};

const std::vector<OutOfReach>& outOfReach() {
  static const std::vector<OutOfReach> all = {
      {"controls hidden", [](ControlsWorld& w, bool on) { w.object("Controls").setActive(!on); }},
      {"covered by the fail panel", [](ControlsWorld& w, bool on) { w.object("FailPanel").setActive(on); }},
      {"covered by an ad", [](ControlsWorld& w, bool on) { w.ui.setCoveredByAd(on); }},
  };
  return all;
}

TEST_F(KeyRoutes, WasdMovesOnlyWhileTheStickIsReachable) {
  for (const OutOfReach& c : outOfReach()) {
    SCOPED_TRACE(c.what);
    c.apply(*this, true);
    keys.key("W", true);
    keys.padAxis("leftx", 1.0f);
    frames(2);
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    // Back in reach, the held key moves; out of reach again, it stops.
    c.apply(*this, false);
    frames(2);
    // The pad still pushes sideways here, yet Vertical reads a full 1: the key and the pad are not
    // blended into a diagonal of 0.7071 as two keys are.
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
    c.apply(*this, true);
    frames(2);
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    // The key and the pad are let go before the controls return, so the next case starts with the
    // stick at rest.
    keys.key("W", false);
    keys.padAxis("leftx", 0.0f);
    c.apply(*this, false);
    frames(2);
  }
}

TEST_F(KeyRoutes, ButtonKeysActOnlyWhileTheirButtonIsReachable) {
  // A copy, because the added case must not leak into the shared table. Locking the task button
  // concerns Fire only and would not stop the stick.
  std::vector<OutOfReach> cases = outOfReach();
  cases.push_back({"task button locked",
                   [](ControlsWorld& w, bool on) { w.object("FireBt").get<TouchButton>().setInteractable(!on); }});
  for (const OutOfReach& c : cases) {
    SCOPED_TRACE(c.what);
    c.apply(*this, true);
    keys.key("E", true);
    frames(1);
    EXPECT_FALSE(button("Fire"));
    // A key that went down out of reach stays without effect.
    c.apply(*this, false);
    frames(2);
    // This differs from the stick, where a key held all along takes effect again once the control
    // is back. A button needs a fresh press, so uncovering it cannot fire an action by surprise.
    EXPECT_FALSE(button("Fire"));
    // The release comes first so that the next line counts as a new press.
    keys.key("E", false);
    // Pressed in reach, then covered while held: it lets go.
    keys.key("E", true);
    frames(1);
    // The down reading belongs to the frame in which the press is first seen, so exactly one frame
    // is run before it is checked.
    EXPECT_TRUE(input.getButtonDown("Fire"));
    c.apply(*this, true);
    frames(2);
    EXPECT_FALSE(button("Fire"));
    // Released while still out of reach, so nothing is held when the next case begins.
    keys.key("E", false);
    c.apply(*this, false);
    frames(1);
  }
}

TEST_F(KeyRoutes, TwoKeysOfOneButtonHoldItUntilBothLetGo) {
  keys.key("E", true);
  keys.key("Return", true);
  // E goes up before any frame has run, while Return is still down. The button must follow the
  // number of keys holding it, not the latest key event.
  keys.key("E", false);
  frames(2);
  EXPECT_TRUE(button("Fire"));
  keys.key("Return", false);
  frames(2);
  EXPECT_FALSE(button("Fire"));
}

TEST_F(KeyRoutes, EscapeClicksThePauseButtonOnlyWhenAFingerCould) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> press;
    bool pauses;
  };
  // Each press sends down and up before a frame runs, so a whole tap inside one frame must still
  // count as a click. The functions capture the fixture by reference, which is why this table is
  // local to the test.
  const std::vector<Case> cases = {
      {"Escape", [] {}, [&] { keys.key("Escape", true), keys.key("Escape", false); }, true},
      {"pad start", [] {}, [&] { keys.padButton("start", true), keys.padButton("start", false); }, true},
      {"Escape over the fail panel", [&] { object("FailPanel").setActive(true); },
       [&] { keys.key("Escape", true), keys.key("Escape", false); }, false},
      {"Escape with the pause button hidden", [&] { object("PauseBt").setActive(false); },
       [&] { keys.key("Escape", true), keys.key("Escape", false); }, false},
      {"Escape with the pause button locked", [&] { object("PauseBt").get<Button>().setInteractable(false); },
       [&] { keys.key("Escape", true), keys.key("Escape", false); }, false},
      {"Escape under an ad", [&] { ui.setCoveredByAd(true); },
       [&] { keys.key("Escape", true), keys.key("Escape", false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    frames(1);
    c.press();
    frames(1);
    EXPECT_EQ(object("PausePanel").activeSelf(), c.pauses);
    // Everything a case can have touched is put back, whichever case it was. A pause panel left
    // open would also change what the next Escape does.
    object("PausePanel").setActive(false);
    object("FailPanel").setActive(false);
    object("PauseBt").setActive(true);
    object("PauseBt").get<Button>().setInteractable(true);
    ui.setCoveredByAd(false);
  }
}

TEST_F(KeyRoutes, EscapeAndStartOnThePausePanelResume) {
  for (const char* pad : {"", "start"}) {
    SCOPED_TRACE(*pad ? "pad start" : "Escape");
    // One complete tap and the frame that handles it. The same tap is used twice: the first opens
    // the panel and the second, made with the panel open, closes it, which also leaves the world
    // ready for the other input.
    auto press = [&] {
      if (*pad) keys.padButton(pad, true), keys.padButton(pad, false);
      else keys.key("Escape", true), keys.key("Escape", false);
      frames(1);
    };
    press();
    ASSERT_TRUE(object("PausePanel").activeSelf());
    press();
    EXPECT_FALSE(object("PausePanel").activeSelf());
  }
}

// The zoom axis comes from the look area: a pinch of two fingers on it, the
// wheel, and the pad's shoulders while its camera button is held.
TEST_F(KeyRoutes, PinchWheelAndShouldersZoomThroughTheLookArea) {
  struct Case {
    const char* what;
    std::function<void()> work;
    float zoom;   // "Mouse Scroll Wheel" the frame after
    float lookX;  // how the view turned meanwhile
    bool use;     // whether "Use" is held
  };
  // A wheel notch is worth 0.1, so two give 0.2. Look X is expected to stay 0 in every case, so
  // zooming must not turn the view as well.
  const Case cases[] = {
      {"two wheel notches", [&] { keys.wheel(1), keys.wheel(1); }, 0.2f, 0, false},
      {"the wheel with the look area hidden",
       [&] {
         object("LookArea").setActive(false);
         keys.wheel(1);
       },
       0, 0, false},
      {"two fingers spreading 100 px",
       [&] {
         ui.queuePointer(2, {900, 200}, true);
         ui.queuePointer(3, {1000, 200}, true);
         // This frame lets both fingers land at their starting distance before one moves.
         frames(1);
         // The distance grows from 100 to 200 pixels, and 100 pixels of spread read as 0.1, or
         // 0.001 per pixel.
         ui.queuePointerMove(3, {1100, 200});
       },
       0.1f, 0, false},
      {"two fingers closing 50 px",
       [&] {
         ui.queuePointer(2, {900, 200}, true);
         ui.queuePointer(3, {1000, 200}, true);
         frames(1);
         // The left finger moves towards the right one, so the distance falls from 100 to 50
         // pixels and the zoom is -0.05.
         ui.queuePointerMove(2, {950, 200});
       },
       -0.05f, 0, false},
      {"pad y held with the right shoulder",
       [&] {
         keys.padButton("y", true);
         // With pad y held, the shoulder zooms and must not press Use as well; the last case shows
         // the same shoulder pressing Use on its own.
         keys.padButton("rightshoulder", true);
       },
       KeyRouting::kPadZoom, 0, false},
      {"pad y held with the left shoulder",
       [&] {
         keys.padButton("y", true);
         keys.padButton("leftshoulder", true);
       },
       -KeyRouting::kPadZoom, 0, false},
      {"the right shoulder alone uses", [&] { keys.padButton("rightshoulder", true); }, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.work();
    frames(2);
    EXPECT_NEAR(axis("Mouse Scroll Wheel"), c.zoom, 1e-5f);
    EXPECT_FLOAT_EQ(axis("Look X"), c.lookX);
    EXPECT_EQ(button("Use"), c.use);
    // Lets go of each pad button and finger that the cases use, so no case needs its own clean-up.
    for (const char* b : {"y", "rightshoulder", "leftshoulder"}) keys.padButton(b, false);
    ui.queuePointer(2, {0, 0}, false);
    ui.queuePointer(3, {0, 0}, false);
    object("LookArea").setActive(true);
    frames(2);
    EXPECT_FLOAT_EQ(axis("Mouse Scroll Wheel"), 0.0f) << "zoom lasts while its source works";
  }
}

TEST_F(KeyRoutes, LosingThePadLetsGoOfWhatItHeld) {
  keys.padButton("x", true);
  keys.padAxis("lefty", -1.0f);
  frames(2);
  ASSERT_TRUE(button("Fire"));
  // No release is sent for the button or the axis, so this call alone has to let go of both;
  // otherwise Fire and the stick would stay held with no pad left to release them.
  keys.padLost();
  frames(2);
  EXPECT_FALSE(button("Fire"));
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
}

}  // namespace
