/*
 * Checks small components that switch objects or a canvas mode when their own object is activated
 * or deactivated, some at once and some after a delay. Each test builds its objects in an empty
 * run, sets the component's fields while the owner is inactive, and then activates the owner to
 * trigger it. Delayed effects are observed by stepping the run to just before and just after the
 * expected moment.
 */
#include <gtest/gtest.h>

#include "engine/Run.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/behaviours/ChangeCanvasMode.h"
#include "game/behaviours/GiveDelay.h"
#include "game/behaviours/ObjectsOff.h"
#include "game/behaviours/ObjectsOnOff.h"
#include "game/behaviours/OffThis.h"

namespace {

constexpr float kFrame = 1.0f / 50;

class ActivationTest : public ::testing::Test {
 protected:
  ActivationTest() {
    engine::registerUiTypes(w.types);
    game::registerGameTypes(w.types);
    w.log.setEcho(false);
  }
  engine::Scene& scene() { return *w.scene; }
  void run(double seconds) { w.run(seconds, kFrame); }
  // The object is created first and then switched, so active sets the state a test starts from.
  engine::Object& make(const char* name, bool active = true) {
    auto& o = scene().createObject(name);
    o.setActive(active);
    return o;
  }
  // An inactive owner, so the component wakes only once its fields are set.
  template <class T> T& owned(const char* name) { return make(name, false).addComponent<T>(); }

  engine::Run w{PH_TEST_DATA, ""};
};

TEST_F(ActivationTest, ObjectsOffSwitchesTheOthersPastAnEmptySlot) {
  auto& a = make("A");
  auto& b = make("B");
  auto& off = owned<game::ObjectsOff>("Owner");
  // The empty slot sits between two objects so that B going off proves the loop continued past it.
  off.objects = {&a, nullptr, &b};
  off.object().setActive(true);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(ActivationTest, ObjectsOnOffFollowsItsOwnerPastAnEmptySlot) {
  auto& a = make("A", false);
  auto& b = make("B", false);
  auto& onOff = owned<game::ObjectsOnOff>("Owner");
  onOff.objects = {&a, nullptr, &b};
  onOff.object().setActive(true);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  // The entries follow the owner in both directions, unlike those of ObjectsOff, which are checked
  // for activation alone.
  onOff.object().setActive(false);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(ActivationTest, ObjectsOnOffSkipsADestroyedEntryOnDeactivation) {
  auto& a = make("A");
  auto& gone = make("Gone");
  auto& c = make("C");
  auto& onOff = owned<game::ObjectsOnOff>("Owner");
  onOff.objects = {&a, &gone, &c};
  onOff.object().setActive(true);
  scene().destroy(gone);
  scene().frame(kFrame);
  // After the destruction and one frame the stored reference tests as empty; the assertion makes
  // sure that the deactivation below really meets such an entry.
  ASSERT_FALSE(onOff.objects[1]);
  onOff.object().setActive(false);
  EXPECT_FALSE(a.activeSelf());
  // C comes after the destroyed entry, so it goes off only if the loop carries on.
  EXPECT_FALSE(c.activeSelf());
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(ActivationTest, OffThisSwitchesOffTwoSecondsAfterEachActivation) {
  auto& off = owned<game::OffThis>("Hint");
  off.offDelay = 2;
  // The first round's call has fired before the second begins, so both rounds get the full 2 s:
  // still on at 1.9 s, off at 2.1 s.
  for (int round = 0; round < 2; ++round) {
    off.object().setActive(true);
    run(1.9);
    EXPECT_TRUE(off.object().activeSelf()) << "round " << round;
    run(0.2);
    EXPECT_FALSE(off.object().activeSelf()) << "round " << round;
  }
}

// Delayed calls are not cancelled by a deactivation: the call of an earlier
// activation switches the object off early, and each later activation is
// cut short by the call still standing from the one before it.
TEST_F(ActivationTest, OffThisCallFromBeforeAReactivationStillFires) {
  auto& off = owned<game::OffThis>("Hint");
  off.offDelay = 2;
  off.object().setActive(true);  // call due at 2 s
  run(1.0);
  off.object().setActive(false);
  off.object().setActive(true);  // call due at 3 s
  run(0.9);
  EXPECT_TRUE(off.object().activeSelf());
  run(0.2);
  EXPECT_FALSE(off.object().activeSelf()) << "the first call fires at 2 s";
  off.object().setActive(true);  // call due at 4.1 s
  // The activation came at 2.1 s, so this reaches 2.9 s and the next step 3.1 s, on either side of
  // the call due at 3 s.
  run(0.8);
  EXPECT_TRUE(off.object().activeSelf());
  run(0.2);
  EXPECT_FALSE(off.object().activeSelf()) << "the second call fires at 3 s, 0.9 s after this activation";
}

// The two delays differ: after 0.14 s only the ads are on, and by 0.24 s the menu has followed.
TEST_F(ActivationTest, GiveDelayActivatesAdsThenMenu) {
  auto& ads = make("Ads", false);
  auto& menu = make("Menu", false);
  auto& give = owned<game::GiveDelay>("Starter");
  give.ads = &ads;
  give.menu = &menu;
  give.object().setActive(true);
  run(0.14);
  EXPECT_TRUE(ads.activeSelf());
  EXPECT_FALSE(menu.activeSelf());
  run(0.1);
  EXPECT_TRUE(menu.activeSelf());
}

TEST_F(ActivationTest, GiveDelayWaitsWhileTheClockIsStopped) {
  auto& ads = make("Ads", false);
  auto& menu = make("Menu", false);
  auto& give = owned<game::GiveDelay>("Starter");
  give.ads = &ads;
  give.menu = &menu;
  // The clock stops before the activation, so the whole delay has to wait on scaled time.
  scene().clock().setTimeScale(0);
  give.object().setActive(true);
  run(1.0);
  EXPECT_FALSE(ads.activeSelf());
  EXPECT_FALSE(menu.activeSelf());
  scene().clock().setTimeScale(1);
  // Once the clock runs again, 0.3 s is enough for both steps, and the stopped second has not
  // counted towards them.
  run(0.3);
  EXPECT_TRUE(ads.activeSelf());
  EXPECT_TRUE(menu.activeSelf());
}

TEST_F(ActivationTest, ChangeCanvasModeOnEveryActivation) {
  auto& canvas = make("Canvas").addComponent<engine::Canvas>();
  auto& change = owned<game::ChangeCanvasMode>("Switch");
  change.canvas = &canvas;
  change.object().setActive(true);
  // The mode changes within setActive; no frame has to run first.
  EXPECT_EQ(canvas.renderMode, "ScreenSpaceCamera");
  // Setting another mode by hand makes the last check depend on the second activation and not on
  // what the first one left.
  canvas.renderMode = "ScreenSpaceOverlay";
  change.object().setActive(false);
  change.object().setActive(true);
  EXPECT_EQ(canvas.renderMode, "ScreenSpaceCamera");
}

}  // namespace
