/*
 * Drives an animation state machine through its calls and checks which states it enters, how its
 * clocks count and what poses it samples; then feeds broken controllers to the JSON reader and
 * compares the whole error text. The Npc tests share a fixture that loads one controller file and
 * logs entered states through a callback. Parameters and triggers set between steps are acted on
 * in the next advance, so each test sets them first, advances, then looks. The table of errors
 * uses a clip loader that throws, so it needs no content files.
 */
#include "engine/anim/ControllerState.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RecordingSink.h"
#include "engine/content/Content.h"
#include "engine/core/ContentError.h"

using namespace engine;

namespace {

// The Content is static: built at the first call and shared by the later ones. Paths are relative
// to its root, so the same short names appear at the start of the error messages.
std::shared_ptr<const ControllerAsset> load(const std::string& path) {
  static Content content(std::string(PH_TEST_DATA) + "/engine/anim/data");
  return ControllerAsset::load(content, path);
}

// The NPC controller with a log of the states it enters.
struct Npc : testing::Test {
  // Built anew for each test, so no parameter, trigger or clock carries over from one test to the
  // next.
  ControllerState anim{load("npc.controller.json")};
  // Keeps order and repeats: a state entered twice stands here twice, which tells a restart from
  // simply staying in a state.
  std::vector<std::string> entered;
  void SetUp() override {
    // Captures the fixture itself, which is fine because anim is its member and goes with it.
    // Registered before any advance, so the first entry is logged too.
    anim.onEnter([this](const std::string& s) { entered.push_back(s); });
  }
};

TEST_F(Npc, StartsInTheFirstStateAndAnnouncesItAtTheFirstAdvance) {
  EXPECT_EQ(anim.stateName(), "Idle");
  EXPECT_EQ(anim.getInteger("AnimState"), 0);
  // The state is current from construction, but the callback waits for the first advance, so a
  // listener added after construction still hears of it.
  EXPECT_TRUE(entered.empty());
  anim.advance(0.1f);
  anim.advance(0.1f);
  EXPECT_EQ(entered, std::vector<std::string>{"Idle"});
}

TEST_F(Npc, PlayJumpsByNameAndReplayingTheCurrentStateChangesNothing) {
  // Makes the parameter agree with the played state; left at 0 it would send the controller back
  // to Idle at the next advance.
  anim.setInteger("AnimState", 1);
  anim.play("Walk");
  anim.advance(0.2f);
  anim.play("Walk");
  // 0.2 s at speed 1.5 gives 0.3; had the second play restarted Walk, this would be 0. Idle is
  // missing from the log because play replaced it before the first advance.
  EXPECT_NEAR(anim.stateTime(), 0.3f, 1e-6f);  // Walk runs at speed 1.5
  EXPECT_EQ(entered, std::vector<std::string>{"Walk"});
  EXPECT_THROW(anim.play("Dance"), ContentError);
  EXPECT_EQ(anim.stateName(), "Walk");
}

// Integers and triggers are separate kinds: AnimState exists but cannot be set as a trigger, and
// Attack exists but cannot be read as an integer.
TEST_F(Npc, UnknownParametersAreErrors) {
  EXPECT_THROW(anim.setInteger("Speed", 1), ContentError);
  EXPECT_THROW(anim.setTrigger("AnimState"), ContentError);
  EXPECT_THROW(anim.getInteger("Attack"), ContentError);
}

TEST_F(Npc, IntegerParameterDrivesTransitions) {
  anim.advance(0.1f);
  anim.setInteger("AnimState", 1);
  EXPECT_EQ(anim.stateName(), "Idle");  // switches when advanced, not at once
  anim.advance(0.1f);
  EXPECT_EQ(anim.stateName(), "Walk");
  // The step that switches gives none of its 0.1 s to the new state, which starts at exactly 0.
  EXPECT_FLOAT_EQ(anim.stateTime(), 0.0f);
  anim.advance(0.1f);
  anim.advance(0.1f);
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Walk"}));  // Any -> Walk does not restart Walk
  anim.setInteger("AnimState", 2);
  anim.advance(0.1f);
  EXPECT_EQ(anim.stateName(), "Run");
}

TEST_F(Npc, TriggerFiresOnceThenExitTimeHandsOver) {
  anim.setInteger("AnimState", 3);
  // One advance does two things here: it announces Idle, then takes the transition to Aim, so both
  // are logged.
  anim.advance(0.1f);
  ASSERT_EQ(anim.stateName(), "Aim");
  anim.setTrigger("Attack");
  anim.advance(0.1f);
  EXPECT_EQ(anim.stateName(), "Shoot");
  EXPECT_FALSE(anim.triggerSet("Attack"));  // consumed by the transition
  // Shoot began at 0 in the switching step, so 0.4 s is normalized time 0.8; the next 0.1 s brings
  // it to 1 and the exit time lets it go.
  anim.advance(0.4f);
  EXPECT_EQ(anim.stateName(), "Shoot");  // 0.4 of 0.5 s
  anim.advance(0.1f);
  EXPECT_EQ(anim.stateName(), "Aim");  // normalized time reached 1
  // One more step shows that the used trigger does not fire again from Aim.
  anim.advance(0.1f);
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Aim", "Shoot", "Aim"}));
}

// A trigger may enter the state that is already current, unlike the integer condition, which
// leaves a running Walk alone. Time falls back to 0 instead of reaching 0.4, and Shoot is logged
// twice.
TEST_F(Npc, TriggerRestartsTheStateItLeadsTo) {
  anim.setInteger("AnimState", 3);
  anim.play("Shoot");
  anim.advance(0.3f);
  anim.setTrigger("Attack");
  anim.advance(0.1f);
  EXPECT_EQ(anim.stateName(), "Shoot");
  EXPECT_FLOAT_EQ(anim.stateTime(), 0.0f);
  EXPECT_EQ(entered, (std::vector<std::string>{"Shoot", "Shoot"}));
}

// A jump by name leaves the parameters untouched, so the next advance judges them as they stand
// and may leave the played state at once.
TEST_F(Npc, PlayedStateGivesWayToTheParameters) {
  anim.play("Walk");  // AnimState still says idle
  anim.advance(0.1f);
  EXPECT_EQ(anim.stateName(), "Idle");
}

TEST_F(Npc, ResetTriggerWithdrawsIt) {
  anim.setTrigger("Attack");
  anim.resetTrigger("Attack");
  anim.advance(0.1f);
  EXPECT_EQ(anim.stateName(), "Idle");
}

TEST_F(Npc, NormalizedTimePassesOneAtTheClipLengthAndKeepsCounting) {
  anim.setInteger("AnimState", 3);
  anim.play("Shoot");  // 0.5 s, does not loop
  anim.advance(0.25f);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.5f);
  anim.setInteger("AnimState", 1);
  anim.play("Walk");  // 1 s clip at speed 1.5, loops
  // Ten steps of 0.1 s at speed 1.5 make 1.5 passes of the 1 s clip. The sum of rounded floats
  // needs a tolerance.
  for (int i = 0; i < 10; ++i) anim.advance(0.1f);
  EXPECT_NEAR(anim.normalizedTime(), 1.5f, 1e-5f);
}

TEST_F(Npc, LoopingStateWrapsItsSampling) {
  anim.setInteger("AnimState", 1);
  anim.play("Walk");
  RecordingSink s;
  // Dividing by the speed cancels it: 0.5 / 1.5 s of real time is 0.5 s of clip time.
  anim.advance(0.5f / 1.5f);  // half a pass: legs swapped
  anim.sample(s);
  EXPECT_NEAR(s.pitch("Body/LegL"), 330.0f, 1e-2f);
  // Clip time is now 1.5, sampled at 0.5 again. Only the sampling wraps; normalizedTime still
  // reports 1.5. A pitch of 330 degrees is the same as -30.
  anim.advance(1.0f / 1.5f);  // one more pass: same pose
  anim.sample(s);
  EXPECT_NEAR(s.pitch("Body/LegL"), 330.0f, 1e-2f);
  EXPECT_NEAR(anim.normalizedTime(), 1.5f, 1e-5f);
}

TEST(Door, PlaysItsOneStateOnceAndStaysOpen) {
  ControllerState door(load("door.controller.json"));
  RecordingSink s;
  // Sampling is allowed before any advance and gives the pose at time 0.
  door.sample(s);
  EXPECT_NEAR(s.yaw("Leaf"), 0.0f, 1e-3f);
  door.advance(0.5f);
  door.sample(s);
  EXPECT_NEAR(s.yaw("Leaf"), 45.0f, 1e-3f);
  door.advance(0.5f);
  EXPECT_GE(door.normalizedTime(), 1.0f);
  // Adds 3 s to the 1 s already run: normalized time goes on to 4 while the pose is held at the
  // last key, 90 degrees.
  for (int i = 0; i < 30; ++i) door.advance(0.1f);
  door.sample(s);
  EXPECT_NEAR(s.yaw("Leaf"), 90.0f, 1e-3f);
  EXPECT_NEAR(door.normalizedTime(), 4.0f, 1e-4f);
  EXPECT_EQ(door.stateName(), "Open");
}

// With no clip there is no length to divide by, so one second stands in: 0.25 s gives 0.25.
// Sampling such a state writes nothing to the sink.
TEST(Controller, StateWithoutClipCountsAsOneSecond) {
  auto asset = std::make_shared<ControllerAsset>("code");
  ControllerAsset::State empty;
  empty.name = "Empty";
  asset->addState(empty);
  ControllerState st(asset);
  RecordingSink s;
  st.advance(0.25f);
  st.sample(s);
  EXPECT_FLOAT_EQ(st.normalizedTime(), 0.25f);
  EXPECT_EQ(s.writes, 0);
}

// One row: a controller as JSON text and the complete message it must cause. The message is
// compared for equality, so any change of wording in the loader has to be made here too.
struct BadController {
  const char* text;
  const char* message;
};

class ControllerErrors : public testing::TestWithParam<BadController> {};

// Stands in for the clip loader and fails for any path. Its text must appear after "cannot load
// the clip: " in the row that names a clip.
std::shared_ptr<const Clip> noClips(const std::string& path) { throw ContentError(path + ": cannot open the file"); }

TEST_P(ControllerErrors, NameFileAndPlace) {
  try {
    ControllerAsset::fromJson(nlohmann::json::parse(GetParam().text), "x.controller.json", noClips);
    // Without this a controller that loads despite its fault would pass the test silently.
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The place in each message is a path into the JSON. A bad value points at its key, as 1.5 does at
// .../conditions/0/equals; a fault of a whole object, such as two comparisons in one condition,
// points at the object, .../conditions/0.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerErrors,
    testing::Values(
        BadController{R"({"states": []})", "x.controller.json /states: a controller needs at least one state"},
        BadController{
            R"({"states": [{"name": "A", "clip": "anim/gone.clip.json"}]})",
            "x.controller.json /states/0/clip: cannot load the clip: anim/gone.clip.json: cannot open the file"},
        BadController{R"({"states": [{"name": "A"}, {"name": "A"}]})",
                      "x.controller.json /states/1/name: a state named 'A' already exists"},
        BadController{R"({"states": [{"name": "A", "loop": "yes"}]})",
                      "x.controller.json /states/0/loop: wants true or false, got string"},
        BadController{R"({"states": [{"name": "A", "speed": -1}]})",
                      "x.controller.json /states/0/speed: speed is negative"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                      "x.controller.json /transitions/0/to: no state named 'B'"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "Ay", "to": "A", "exitTime": 1}]})",
                      "x.controller.json /transitions/0/from: no state named 'Ay'"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})",
                      "x.controller.json /transitions/0: a transition needs a condition or an exitTime"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A",
                          "conditions": [{"param": "Speed", "equals": 1}]}]})",
                      "x.controller.json /transitions/0/conditions/0/param: no integer parameter named 'Speed'"},
        BadController{
            R"({"parameters": {"S": 0}, "states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A",
                          "conditions": [{"param": "S", "equals": 1, "less": 2}]}]})",
            "x.controller.json /transitions/0/conditions/0: wants exactly one of equals, notEqual, greater or less"},
        BadController{R"({"parameters": {"S": 0}, "states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A",
                          "conditions": [{"param": "S", "equals": 1.5}]}]})",
                      "x.controller.json /transitions/0/conditions/0/equals: wants an integer, got number"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A",
                          "conditions": [{"trigger": "Fire"}]}]})",
                      "x.controller.json /transitions/0/conditions/0/trigger: no trigger named 'Fire'"},
        BadController{R"({"parameters": {"S": "0"}, "states": [{"name": "A"}]})",
                      "x.controller.json /parameters/S: wants an integer, got string"},
        BadController{R"({"parameters": {"S": 0}, "triggers": ["S"], "states": [{"name": "A"}]})",
                      "x.controller.json /triggers/0: a parameter named 'S' already exists"},
        BadController{R"({"states": [{"name": "Any"}]})",
                      "x.controller.json /states/0/name: 'Any' is kept for transitions from any state"},
        BadController{R"({"states": [{"name": "A"}], "transition": []})",
                      "x.controller.json /: unknown key 'transition'"}));

// Goes through real content files, so the inner message is the one Content gives; the index 1 in
// the place counts states from 0.
TEST(ControllerFile, MissingClipFileNamesControllerAndState) {
  try {
    load("bad-clip.controller.json");
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(),
                 "bad-clip.controller.json /states/1/clip: cannot load the clip: "
                 "missing content file 'anim/missing.clip.json'");
  }
  EXPECT_THROW(load("nope.controller.json"), ContentError);
}

}  // namespace
