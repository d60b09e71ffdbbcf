// Fingers and the mouse: a press and a release over the same button click
// it, unless something drawn on top covers it.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using uitest::UiWorld;

namespace {

using Pointers = UiWorld;

// Screen points over the menu scene. The edge checks below place AddBt's right edge 80 to the
// right of kAdd; kEmpty lies over no button.
const Vec2 kShow{340, 360}, kHide{540, 360}, kAdd{740, 360}, kLocked{640, 160}, kEmpty{640, 650};

// tap() queues the press and the release before a single frame runs, so a click has to come out of
// two events handled in the same frame.
TEST_F(Pointers, PressAndReleaseOverAButtonClicksIt) {
  tap(kShow);
  EXPECT_TRUE(path("Secret").activeSelf());
  // The label drawn over the button hands the press to its button.
  EXPECT_EQ(ui.hit(kAdd), &path("Canvas/AddBt/Label"));
  tap(kAdd);
  EXPECT_EQ(counter().ticks, 1);
  // The button edge counts as over it.
  tap({kAdd.x + 80, kAdd.y + 30});
  EXPECT_EQ(counter().ticks, 2);
  tap({kAdd.x + 81, kAdd.y});
  EXPECT_EQ(counter().ticks, 2);
}

// The cases share one world and nothing is reset between them, so the checks after the loop catch
// a click from whichever case made one.
TEST_F(Pointers, PressAndReleaseMustBeOverTheSameButton) {
  struct Case {
    const char* what;
    Vec2 down, up;
  };
  for (const Case& c : std::vector<Case>{{"slid off to another button", kShow, kHide},
                                         {"slid onto a button", kEmpty, kAdd},
                                         {"slid off into nothing", kAdd, kEmpty}}) {
    SCOPED_TRACE(c.what);
    ui.queuePointer(0, c.down, true);
    ui.queuePointer(0, c.up, false);
    scene.frame(1.0f / 60);
  }
  EXPECT_FALSE(path("Secret").activeSelf());
  EXPECT_EQ(counter().ticks, 0);
  // Secret being shown and then hidden again would end inactive and pass the check above; an empty
  // trace rules that out too.
  EXPECT_TRUE(w.trace.lines("active").empty());
}

// The fingers lift in the opposite order to the one they landed in, so a single shared pressed
// button would lose one of the clicks.
TEST_F(Pointers, TwoFingersClickTheirOwnButtons) {
  ui.queuePointer(1, kAdd, true);
  ui.queuePointer(2, kShow, true);
  scene.frame(1.0f / 60);
  EXPECT_TRUE(button("AddBt").pressed());
  ui.queuePointer(2, kShow, false);
  ui.queuePointer(1, kAdd, false);
  scene.frame(1.0f / 60);
  EXPECT_FALSE(button("AddBt").pressed());
  EXPECT_EQ(counter().ticks, 1);
  EXPECT_TRUE(path("Secret").activeSelf());
}

TEST_F(Pointers, NothingClicksWhenCoveredLockedOrHidden) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Vec2 at;
  };
  const std::vector<Case> cases = {
      {"a panel drawn on top", [&] { path("Canvas/Panel").setActive(true); }, kAdd},
      {"an ad on screen", [&] { ui.setCoveredByAd(true); }, kAdd},
      {"not interactable", [] {}, kLocked},
      {"button disabled", [&] { button("AddBt").setEnabled(false); }, kAdd},
      {"button hidden", [&] { path("Canvas/AddBt").setActive(false); }, kAdd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    tap(c.at);
    EXPECT_EQ(counter().ticks, 0);
    EXPECT_FALSE(button("AddBt").pressed());
    // Undoes every set-up whichever one ran, so that the next case has one obstacle of its own.
    path("Canvas/Panel").setActive(false);
    path("Canvas/AddBt").setActive(true);
    button("AddBt").setEnabled(true);
    ui.setCoveredByAd(false);
  }
  // A panel that takes no hits does not cover.
  path("Canvas/Panel").setActive(true);
  // The panel still lies on top here. The tap reaching AddBt also proves that the button works
  // after the resets, so the zeros above came from the obstacles.
  path("Canvas/Panel").get<Image>().raycastTarget = false;
  tap(kAdd);
  EXPECT_EQ(counter().ticks, 1);
}

// tap() ends with a release, after which pressed() is false anyway. Here the finger stays down, so
// the press itself is what gets checked.
TEST_F(Pointers, DisabledButtonShowsNoPress) {
  button("AddBt").setEnabled(false);
  ui.queuePointer(0, kAdd, true);
  scene.frame(1.0f / 60);
  EXPECT_FALSE(button("AddBt").pressed());
}

TEST_F(Pointers, AdShownBetweenPressAndReleaseTakesTheClick) {
  ui.queuePointer(0, kAdd, true);
  // This frame lets the button take the press before the ad appears; the release must then neither
  // click nor leave the button pressed.
  scene.frame(1.0f / 60);
  ui.setCoveredByAd(true);
  ui.queuePointer(0, kAdd, false);
  scene.frame(1.0f / 60);
  EXPECT_EQ(counter().ticks, 0);
  EXPECT_FALSE(button("AddBt").pressed());
}

TEST_F(Pointers, ReachableMeansAFingerAtItsCentreWouldClickIt) {
  EXPECT_TRUE(ui.reachable(button("AddBt")));
  EXPECT_FALSE(ui.reachable(button("LockedBt")));
  path("Canvas/Panel").setActive(true);
  EXPECT_FALSE(ui.reachable(button("AddBt")));
  // Each obstacle is removed before the next is set, so every false result has a single cause.
  path("Canvas/Panel").setActive(false);
  ui.setCoveredByAd(true);
  EXPECT_FALSE(ui.reachable(button("AddBt")));
  ui.setCoveredByAd(false);
  path("Canvas/AddBt").setActive(false);
  EXPECT_FALSE(ui.reachable(path("Canvas/AddBt").get<Button>()));
}

TEST_F(Pointers, CanvasSortedLaterCoversTheOneBelow) {
  Object& top = scene.createObject("Overlay");
  top.addComponent<Canvas>().sortingOrder = 1;
  Object& sheet = scene.createObject("Sheet", &top);
  RectTransform& rt = sheet.addComponent<RectTransform>();
  // Anchors from 0 to 1 with no extra size stretch the sheet over its parent's whole rect, which
  // puts it over kAdd.
  rt.anchorMin = Vec2(0);
  rt.anchorMax = Vec2(1);
  rt.sizeDelta = Vec2(0);
  sheet.addComponent<Image>();
  EXPECT_EQ(ui.hit(kAdd), &sheet);
  tap(kAdd);
  EXPECT_EQ(counter().ticks, 0);
  // The same sheet now sorts below the menu's canvas, so an identical tap goes through to AddBt.
  top.get<Canvas>().sortingOrder = -1;
  tap(kAdd);
  EXPECT_EQ(counter().ticks, 1);
}

}  // namespace
