/*
 * Checks how trigger overlaps reach components: who hears a begin or an end, in what order, and
 * what happens when a callback or a test changes the objects meanwhile. A test builds a zone and
 * one or more walkers, runs fixed steps, then compares the strings that Recorder components
 * collected, and in places the run's trace lines. The zone's log is reached through zoneLog, which
 * is null until zone() has run.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {
namespace {

using Heard = std::vector<std::string>;

struct Delivery : PhysicsScene {
  Recorder* zoneLog = nullptr;

  // At the default place the box spans z 4 to 6 and y 0 to 2, ahead of a walker that starts near z
  // 0.
  Object& zone(Vec3 position = {0, 1, 5}) {
    Object& o = make("Zone", position);
    auto& box = o.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    zoneLog = &o.addComponent<Recorder>();
    return o;
  }
};

enum class Walker { Kinematic, Mover, Controller, Static };

struct WalkerCase {
  const char* name;
  Walker kind;
  bool reports;
};

class ColliderWalk : public Delivery, public ::testing::WithParamInterface<WalkerCase> {};

// The walker goes from z 0.1 to z 10 by 0.1 a step, so it enters the zone and leaves it again
// within the loop. One begin and one end per side show that the steps spent inside add no news.
TEST_P(ColliderWalk, BeginAndEndReachBothSidesOnce) {
  zone();
  Object& walker = make("Walker", {0, 1, 0});
  switch (GetParam().kind) {
    case Walker::Kinematic: walker.addComponent<Rigidbody>().isKinematic = true; break;
    case Walker::Mover: physics().setMover(walker, true); break;
    case Walker::Controller: walker.addComponent<CharacterController>().height = 1.0f; break;
    case Walker::Static: break;
  }
  if (GetParam().kind != Walker::Controller) walker.addComponent<SphereCollider>();
  auto& walkerLog = walker.addComponent<Recorder>();

  for (int i = 1; i <= 100; ++i) {
    walker.transform().setPosition({0, 1, 0.1f * i});
    steps(1);
  }
  const Heard none;
  EXPECT_EQ(zoneLog->heard, GetParam().reports ? Heard({"enter Walker", "exit Walker"}) : none);
  EXPECT_EQ(walkerLog.heard, GetParam().reports ? Heard({"enter Zone", "exit Zone"}) : none);
  // Enter and exit, each told to both sides, make four lines.
  EXPECT_EQ(w.trace.lines("trigger").size(), GetParam().reports ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Walkers, ColliderWalk,
                         ::testing::Values(WalkerCase{"kinematicBody", Walker::Kinematic, true},
                                           WalkerCase{"markedMover", Walker::Mover, true},
                                           WalkerCase{"characterController", Walker::Controller, true},
                                           WalkerCase{"staticCollider", Walker::Static, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One overlap writes two lines, one per hearer: "a" is the side being told, "b" the one it met,
// and the zone's line comes first.
TEST_F(Delivery, TheTraceNamesTheHearerFirst) {
  zone({0, 1, 0});
  Object& walker = make("Walker", {0, 1, 0});
  physics().setMover(walker, true);
  walker.addComponent<SphereCollider>();
  steps(1);
  const auto lines = w.trace.lines("trigger");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("a":"Zone","b":"Walker","phase":"enter")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(R"("a":"Walker","b":"Zone","phase":"enter")"), std::string::npos) << lines[1];
}

enum class Leave { Destroy, Deactivate, DisableCollider, DisableZone };

struct LeaveCase {
  const char* name;
  Leave how;
  Heard zoneHears;
  Heard walkerHears;
};

class ColliderLeave : public Delivery, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ColliderLeave, AnOverlapEndsWhenEitherSideGoes) {
  Object& area = zone({0, 1, 0});
  Object& walker = make("Walker", {0, 1, 0});
  walker.addComponent<Rigidbody>().isKinematic = true;
  auto& ball = walker.addComponent<SphereCollider>();
  auto& walkerLog = walker.addComponent<Recorder>();
  steps(2);
  ASSERT_EQ(zoneLog->heard, Heard{"enter Walker"});

  switch (GetParam().how) {
    case Leave::Destroy: scene.destroy(walker); break;
    case Leave::Deactivate: walker.setActive(false); break;
    case Leave::DisableCollider: ball.setEnabled(false); break;
    case Leave::DisableZone: area.getComponent<BoxCollider>()->setEnabled(false); break;
  }
  steps(3);
  EXPECT_EQ(zoneLog->heard, GetParam().zoneHears);
  // After a destroy, walkerLog refers to a component that went with its object, so it must not be
  // read.
  if (GetParam().how != Leave::Destroy) {
    EXPECT_EQ(walkerLog.heard, GetParam().walkerHears);
  }
}

// Deactivating the whole walker silences its own side, so it hears no exit; switching off just its
// collider leaves the object active, and it hears both.
INSTANTIATE_TEST_SUITE_P(
    Ways, ColliderLeave,
    ::testing::Values(
        LeaveCase{"destroyed", Leave::Destroy, {"enter Walker", "exit Walker"}, {}},
        LeaveCase{"deactivated", Leave::Deactivate, {"enter Walker", "exit Walker"}, {"enter Zone"}},
        LeaveCase{
            "colliderDisabled", Leave::DisableCollider, {"enter Walker", "exit Walker"}, {"enter Zone", "exit Zone"}},
        LeaveCase{"triggerDisabled", Leave::DisableZone, {"enter Walker", "exit Walker"}, {"enter Zone", "exit Zone"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Delivery, EnablingAgainBeginsAnew) {
  zone({0, 1, 0});
  Object& walker = make("Walker", {0, 1, 0});
  physics().setMover(walker, true);
  auto& ball = walker.addComponent<SphereCollider>();
  steps(1);
  // No step runs between off and on, yet the pair must count as ended: the collider does not
  // resume its old overlap.
  ball.setEnabled(false);
  ball.setEnabled(true);
  steps(1);
  EXPECT_EQ(zoneLog->heard, Heard({"enter Walker", "exit Walker", "enter Walker"}));
}

TEST_F(Delivery, CollidersOfOneObjectNeverMeet) {
  Object& agent = make("Agent", {0, 1, 0});
  physics().setMover(agent, true);
  // One collider is a trigger and the object is a mover, so sharing an object is what keeps the
  // pair silent.
  agent.addComponent<SphereCollider>().isTrigger = true;
  agent.addComponent<BoxCollider>();
  auto& log = agent.addComponent<Recorder>();
  steps(3);
  EXPECT_TRUE(log.heard.empty());
}

// Shuts another object down when its own overlap ends, as a level's
// reactions might.
struct Closer : Component {
  Object* target = nullptr;
  void onTriggerExit(Collider&) override { target->setActive(false); }
};

// Switching off the zone ends two overlaps together. The walker's end is told first, and its
// Closer deactivates the other object while that object's end is still waiting. The zone must
// still hear "exit Other", but the deactivated object hears nothing more.
TEST_F(Delivery, ACallbackThatEndsOtherOverlapsMeanwhileIsSafe) {
  Object& area = zone({0, 1, 0});
  Object& walker = make("Walker", {0, 1, 0});
  physics().setMover(walker, true);
  walker.addComponent<SphereCollider>();
  Object& other = make("Other", {0.5f, 1, 0});
  physics().setMover(other, true);
  other.addComponent<SphereCollider>();
  auto& otherLog = other.addComponent<Recorder>();
  walker.addComponent<Closer>().target = &other;
  steps(1);
  ASSERT_EQ(zoneLog->heard, Heard({"enter Walker", "enter Other"}));

  area.getComponent<BoxCollider>()->setEnabled(false);
  // Checked with no step after the switch, so the ends have to be told inside setEnabled itself.
  EXPECT_FALSE(other.activeInHierarchy());
  EXPECT_EQ(zoneLog->heard, Heard({"enter Walker", "enter Other", "exit Walker", "exit Other"}));
  EXPECT_EQ(otherLog.heard, Heard({"enter Zone"})) << "gone before its overlap's end was told";
  steps(2);
  EXPECT_EQ(zoneLog->heard.size(), 4u);
  EXPECT_TRUE(w.log.errors().empty());
}

// Turns a collider off when its own overlap ends, while the step's other
// news is still being told.
struct Switcher : Component {
  Collider* target = nullptr;
  void onTriggerExit(Collider&) override { target->setEnabled(false); }
};

struct NewsCase {
  const char* name;
  // Where the second walker starts, and where the step takes it.
  Vec3 from, to;
  Heard zoneHears;
  Heard secondHears;
};

class StepNews : public Delivery, public ::testing::WithParamInterface<NewsCase> {};

// The first walker's end is told first; its callback drops the second
// walker, whose own news of the same step is still untold.
TEST_P(StepNews, ADropWhileTheStepIsToldEndsOnlyWhatWasBegun) {
  zone({0, 1, 0});
  Object& first = make("First", {0, 1, 0});
  physics().setMover(first, true);
  first.addComponent<SphereCollider>();
  Object& second = make("Second", GetParam().from);
  physics().setMover(second, true);
  auto& ball = second.addComponent<SphereCollider>();
  auto& secondLog = second.addComponent<Recorder>();
  first.addComponent<Switcher>().target = &ball;
  steps(1);

  // Both moves are made before the next step, so their news falls into the same step.
  first.transform().setPosition({0, 1, 5});
  second.transform().setPosition(GetParam().to);
  steps(2);
  EXPECT_EQ(zoneLog->heard, GetParam().zoneHears);
  EXPECT_EQ(secondLog.heard, GetParam().secondHears);
  // First has no Recorder, but its own enter and exit are traced too, hence the 2: for "bothLeave"
  // that is 4 + 2 + 2 = 8 lines.
  EXPECT_EQ(w.trace.lines("trigger").size(), zoneLog->heard.size() + secondLog.heard.size() + 2);
}

// In "bothLeave" the second enter was already heard, so an exit is owed to both sides, once. In
// "secondArrives" the collider is off before its begin is told, so neither an enter nor an exit
// may follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepNews,
    ::testing::Values(NewsCase{"bothLeave",
                               {0.5f, 1, 0},
                               {0.5f, 1, -5},
                               {"enter First", "enter Second", "exit First", "exit Second"},
                               {"enter Zone", "exit Zone"}},
                      NewsCase{"secondArrives", {0, 1, -5}, {0, 1, 0}, {"enter First", "exit First"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two colliders that stand still in each other from the start; a change
// made later, between steps, is what makes their overlap count.
struct LaterCase {
  const char* name;
  bool zoneStartsAsTrigger;
  bool ballStartsAsMover;
  // A plain function pointer, so the changes capture nothing and reach the objects through the
  // parameters.
  void (*change)(Object& zone, Object& ball, Object& cart);
};

class LaterChange : public Delivery, public ::testing::WithParamInterface<LaterCase> {};

TEST_P(LaterChange, BeginsTheOverlapAtTheNextStep) {
  Object& area = zone({0, 1, 0});
  area.getComponent<BoxCollider>()->isTrigger = GetParam().zoneStartsAsTrigger;
  Object& ball = make("Ball", {0, 1, 0});
  ball.addComponent<SphereCollider>();
  physics().setMover(ball, GetParam().ballStartsAsMover);
  Object& cart = make("Cart", {3, 1, 0});
  cart.addComponent<Rigidbody>().isKinematic = true;
  steps(3);
  // The shapes overlap already, but this is not to be told yet: either the zone is no trigger or
  // neither side can move.
  ASSERT_TRUE(zoneLog->heard.empty());

  GetParam().change(area, ball, cart);
  steps(1);
  EXPECT_EQ(zoneLog->heard, Heard{"enter Ball"});
}

// The ball has to keep its world place when put under the cart: its old position taken as a local
// offset would set it at (3, 2, 0), while the zone ends at x 1. The event names Ball, the
// collider's object, and not Cart, which carries the body.
INSTANTIATE_TEST_SUITE_P(Changes, LaterChange,
                         ::testing::Values(LaterCase{"zoneMadeATrigger", false, true,
                                                     [](Object& zone, Object&, Object&) {
                                                       zone.getComponent<BoxCollider>()->isTrigger = true;
                                                     }},
                                           LaterCase{
                                               "ballPutUnderAKinematicBody", true, false,
                                               [](Object&, Object& ball, Object& cart) { ball.setParent(&cart); }},
                                           LaterCase{"ballGivenAKinematicBody", true, false,
                                                     [](Object&, Object& ball, Object&) {
                                                       ball.addComponent<Rigidbody>().isKinematic = true;
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
