/*
 * Checks what entering and leaving trigger volumes does for the player and for the teacher, and
 * how a level copes with a pause and with missing content. Tests of the player enter the house
 * without pressing play and use stepTo; tests of the teacher play level 1 and wait with runUntil
 * until her walk brings her to the trigger. Both act on the same controller flags and task button,
 * so the tests watch whose visit changes them. The last tests damage the scene at a chosen moment
 * and count the error lines.
 */
#include <string>

#include "TeacherWorld.h"
#include "engine/ui/Graphic.h"

namespace {

using engine::Vec3;

class TriggerTest : public TeacherWorld {
 protected:
  bool taskButton() { return obj("TaskBt").activeSelf(); }
  // Moving the player reports nothing by itself; the five frames afterwards let the triggers
  // notice the entry or exit.
  void stepTo(Vec3 at) {
    placePlayer(at);
    run(0.1);
  }
  bool errorMentions(const std::string& word) {
    for (const std::string& e : w.log.errors())
      if (e.find(word) != std::string::npos) return true;
    return false;
  }
};

// NeedleSpot spans x 19..21 and BackDoor 20.5..22.5 at z = -150.
TEST_F(TriggerTest, TheTaskButtonFollowsThePlayerInAndOutOfTaskTriggers) {
  enter(1);
  // The steps walk through the overlap: 20 is in the needle's span, 21 on its edge and inside the
  // door's, 22 in the door's alone and 30 beyond both.
  stepTo({20, 0, -150});
  EXPECT_TRUE(gp().inNeedle);
  EXPECT_TRUE(taskButton());
  EXPECT_EQ(gp().otherObj.get(), &obj("NeedleSpot"));
  EXPECT_EQ(gp().taskLabel->text(), "PICK UP");
  stepTo({21, 0, -150});
  EXPECT_TRUE(gp().openDoor);
  EXPECT_EQ(gp().taskLabel->text(), "OPEN") << "the button says what the press does";
  EXPECT_EQ(gp().doorObj.get(), &obj("BackDoor"));
  EXPECT_EQ(gp().otherObj.get(), &obj("NeedleSpot")) << "the door keeps its own spot";
  // Leaving the needle hides the button though she still stands in the door.
  stepTo({22, 0, -150});
  EXPECT_FALSE(gp().inNeedle);
  EXPECT_TRUE(gp().openDoor);
  EXPECT_FALSE(taskButton());
  stepTo({30, 0, -150});
  EXPECT_FALSE(gp().openDoor);
  // Leaving clears the flag but not the reference, so `openDoor` tells whether the player is at
  // the door and `doorObj` does not.
  EXPECT_EQ(gp().doorObj.get(), &obj("BackDoor"));
}

TEST_F(TriggerTest, TheTeacherLeavingAnItemTriggerHidesTheTaskButtonToo) {
  play(1);
  // The trace may name the two objects of a contact in either order, so both fields are searched.
  auto left = [&] {
    return !times("trigger", {{"a", "HammerSpot"}, {"phase", "exit"}}).empty() ||
           !times("trigger", {{"b", "HammerSpot"}, {"phase", "exit"}}).empty();
  };
  ASSERT_TRUE(runUntil([&] { return arrival("HammerSpot").has_value(); }, 2));
  // Walking in does nothing for her; the player's flags and button are set
  // here as if the player stood in another trigger.
  EXPECT_FALSE(gp().otherObj);
  EXPECT_FALSE(gp().inHammer);
  obj("TaskBt").setActive(true);
  gp().inHammer = true;
  ASSERT_TRUE(runUntil(left, 3));
  EXPECT_FALSE(taskButton());
  EXPECT_FALSE(gp().inHammer);
}

TEST_F(TriggerTest, TheTeacherOpensADoorByWalkingInWithoutASound) {
  play(1);
  ASSERT_TRUE(runUntil([&] { return arrival("Door").has_value(); }, 10));
  // One more frame lets the effects of the entry take hold before the animators are read.
  run(kFrame);
  EXPECT_TRUE(obj("Door").compareTag("Untagged"));
  EXPECT_TRUE(obj("Door").get<engine::Animator>().enabled());
  EXPECT_TRUE(obj("Door/Leaf").get<engine::Animator>().enabled());
  EXPECT_FALSE(obj("Door/Spare").get<engine::Animator>().enabled());
  EXPECT_EQ(anims("Open", "Leaf").size(), 1u);
  // No sound at all may have been traced since the level began, not just none from the door.
  EXPECT_TRUE(events("audio").empty());
  EXPECT_FALSE(taskButton());
  EXPECT_FALSE(gp().openDoor);
}

TEST_F(TriggerTest, AFailTriggerFailsTheLevelOnce) {
  enter(1);
  stepTo({0, 0, -140});
  EXPECT_TRUE(failed());
  EXPECT_TRUE(obj("FailZone").compareTag("Untagged"));
  // The failure froze time; Resume lets it run again, so that the second visit is a real one. The
  // zone has lost its tag by then, and the single freeze shows that it no longer reacts.
  scene().callOperation(gp(), "Resume");
  stepTo({0, 0, -150});
  stepTo({0, 0, -140});
  EXPECT_EQ(times("timescale", {{"value", 0}}).size(), 1u);
  EXPECT_EQ(calls("CallLevelFail").size(), 0u);
}

TEST_F(TriggerTest, ACatchZoneNoticesThePlayerEachTimeSheComesIn) {
  enter(1);
  stepTo({0, 0, -130});
  EXPECT_TRUE(gp().caught);
  EXPECT_TRUE(obj("CatchZone").compareTag("Catch"));
  // Cleared while the player is still inside, but the move out follows before another frame runs,
  // so the zone gets no chance to set it again.
  gp().caught = false;
  stepTo({0, 0, -150});
  EXPECT_FALSE(gp().caught);
  stepTo({0, 0, -130});
  EXPECT_TRUE(gp().caught);
}

TEST_F(TriggerTest, APauseDuringAWaitLengthensItByThePause) {
  play(1);
  ASSERT_TRUE(runUntil([&] { return arrival("Dest0").has_value(); }, 10));
  // Measured in real time so that the pause counts: the 4 s stay at destination 0 plus 2 s of
  // pause gives the 6.0 expected below.
  double arrived = w.scene->clock().realtime();
  run(1);
  scene().callOperation(gp(), "PauseButton");
  run(2);
  EXPECT_TRUE(activations("Stick", true).empty());
  scene().callOperation(gp(), "Resume");
  ASSERT_TRUE(runUntil([&] { return obj("Controls/Stick").activeSelf(); }, 10));
  EXPECT_NEAR(w.scene->clock().realtime() - arrived, 6.0, kFrame + 1e-3);
  EXPECT_EQ(calls("NextDestination").size(), 1u);
}

// A null `skipped` means that no animation is checked; a null `stillRuns` means that the level
// must not end.
struct Missing {
  const char* what;
  const char* path;
  bool renamed;  // else deactivated, which hides it from a lookup by name
  bool prankDone;
  const char* skipped;    // the teacher's animation that the error abandons
  const char* stillRuns;  // a delayed call that was scheduled before it
};

// Missing content abandons the operation in progress with one error line;
// the level goes on.
TEST_F(TriggerTest, MissingContentAbandonsOnlyThatOperation) {
  for (const Missing& m : {Missing{"SitPosition", "SitPosition", false, false, "Sit", nullptr},
                           Missing{"FullCam", "Teacher/FullCam", true, true, "Needle", nullptr},
                           Missing{"MoanSound", "MoanSound", false, true, nullptr, "CallLevelComplete"}}) {
    SCOPED_TRACE(m.what);
    w.trace.clearLines();
    play(1);
    // Clearing the trace does not clear the error log, so each case counts from the errors that
    // earlier cases left.
    size_t before = w.log.errors().size();
    // Done after play has begun, so the start is undisturbed and the lookup at the final
    // destination is the one that fails.
    if (m.renamed) obj(m.path).setName("Gone");
    else obj(m.path).setActive(false);
    gp().taskCompleted = m.prankDone;
    ASSERT_TRUE(runUntil([&] { return arrival("Dest2").has_value(); }, 30));
    // Outlasts the longest ending of level 1, the completion 6 s after arrival, so a call that has
    // not come by now is not coming.
    run(8);
    ASSERT_EQ(w.log.errors().size(), before + 1);
    EXPECT_NE(w.log.errors().back().find(m.what), std::string::npos) << w.log.errors().back();
    if (m.skipped) {
      EXPECT_TRUE(anims(m.skipped).empty());
    }
    if (m.stillRuns) {
      // The moan is due at 1.472 s and the completion at 6 s; both were scheduled on arrival, so
      // the failed moan does not take the completion with it.
      EXPECT_EQ(calls(m.stillRuns).size(), 1u);
    } else {
      EXPECT_FALSE(ended());
    }
  }
}

TEST_F(TriggerTest, AMissingTeacherPosAbandonsPlay) {
  enter(1);
  // Renamed between entering and pressing play, which is why this test does not use play(). The
  // teacher stays inactive because the operation breaks off before it shows her.
  obj("Level1/TeacherPos").setName("Elsewhere");
  scene().callOperation(gp(), "PlayButton");
  run(1);
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_TRUE(errorMentions("TeacherPos"));
  EXPECT_FALSE(teacher().activeSelf());
}

TEST_F(TriggerTest, ARouteTooShortLeavesHerStandingWithOneError) {
  play(1);
  // Leaves index 0 alone, so the first move on asks for entry 1 and fails.
  route(1).destinations.resize(1);
  ASSERT_TRUE(runUntil([&] { return calls("NextDestination").size() == 1; }, 10));
  Vec3 stood = teacher().transform().position();
  run(5);
  // The 5 s are 250 frames, so one error shows that the failed move is not tried again in each of
  // them.
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_TRUE(errorMentions("no entry 1"));
  EXPECT_FALSE(agent().enabled());
  EXPECT_EQ(teacher().transform().position(), stood);
  // The count was raised before the lookup failed, and it stays raised.
  EXPECT_EQ(gp().destinyCount, 1);
}

}  // namespace
