/*
 * Plays levels 1 to 4 from the play button to a result panel, then checks the recorded trace
 * against each level's timetable. playThrough has to come first, since the checks look back at a
 * finished run. arrivedAt gives the moment the teacher entered a destination, and the other events
 * are measured from it: those of the arrival frame must carry exactly the same time, delayed ones
 * go through expectAfter, which allows less than a frame of lateness. `taskCompleted` picks the
 * success or the failure ending.
 */
#include <string>
#include <vector>

#include "TeacherWorld.h"
#include "engine/core/MeshRenderer.h"
#include "engine/content/Material.h"

namespace {

// Each level's script from play to its result.
class ScriptTest : public TeacherWorld {
 protected:
  // Plays `level` with the prank done or not until the level ends.
  void playThrough(int level, bool prankDone) {
    // The flag is set after play, because play loads the scene and gp() looks the controller up in
    // the scene that is current.
    play(level);
    gp().taskCompleted = prankDone;
    // On a timeout the ASSERT leaves this helper alone; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(runUntil([&] { return ended(); }, 90)) << "level " << level << " never ended";
  }
  double arrivedAt(int destination) {
    std::optional<double> t = arrival("Dest" + std::to_string(destination));
    EXPECT_TRUE(t) << "never reached destination " << destination;
    // A missing arrival has already failed above; -100 keeps the test running and lies far from
    // any real time, so the comparisons built on it fail too instead of throwing.
    return t.value_or(-100);
  }
  engine::Vec3 where() { return teacher().transform().position(); }
  // Compares where she stands now, at the end of the run, and leaves the height out.
  void expectAt(const std::string& marker) {
    engine::Vec3 m = obj(marker).transform().position();
    EXPECT_NEAR(where().x, m.x, 1e-4) << marker;
    EXPECT_NEAR(where().z, m.z, 1e-4) << marker;
  }
  // Each NextDestination came `stays[i]` after the arrival at destination i.
  void expectMovesOn(const std::vector<float>& stays) {
    std::vector<double> moves = calls("NextDestination");
    // Must stop here on a mismatch, since moves[i] is read for each stay. The list holds one entry
    // for each destination she leaves, so the final destination has none.
    ASSERT_EQ(moves.size(), stays.size());
    for (size_t i = 0; i < stays.size(); ++i)
      expectAfter(arrivedAt(static_cast<int>(i)), moves[i], stays[i], "moving on from " + std::to_string(i));
  }
};

TEST_F(ScriptTest, LevelOneSuccessMoansAndCompletesAfterSixSeconds) {
  playThrough(1, true);
  EXPECT_TRUE(completed());
  double first = arrivedAt(0), last = arrivedAt(2);
  // Equality of the times is intended: the animation has to start in the very frame of the
  // arrival.
  EXPECT_EQ(only(anims("Morning"), "Morning"), first);
  EXPECT_EQ(only(anims("Idle"), "Idle"), arrivedAt(1));
  expectMovesOn({4, 4});
  // The morning scene gives the play view and the controls back.
  expectAfter(first, only(activations("Stick", true), "controls shown"), 4, "controls shown");
  expectAfter(first, only(activations("CCTV", true), "play view"), 4, "play view");
  expectAfter(first, only(activations("MorningCam", false), "opening view off"), 4, "opening view off");
  EXPECT_EQ(only(anims("Needle"), "Needle"), last);
  EXPECT_EQ(only(activations("FullCam", true), "result view"), last);
  // The last hiding is the one that counts, as the controls may be hidden earlier in the level as
  // well.
  EXPECT_EQ(activations("Stick", false).back(), last);
  // A delay that is no multiple of the frame fires on the next frame: 1.472 s falls due at 1.48,
  // inside the accepted 1.471 to 1.491, while 1.46 and 1.50 would both fail.
  expectAfter(last, only(times("audio", {{"obj", "MoanSound"}, {"op", "play"}}), "moan"), 1.472, "moan");
  expectAfter(last, only(calls("CallLevelComplete"), "completion"), 6, "completion");
  expectAt("SitPosition2");
  EXPECT_EQ(w.store.getInt("Coins"), 150);  // the first coins and the win's
  // front() on an empty list would be undefined, but googletest evaluates the streamed message on
  // failure alone, and then there is an error to show.
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
}

// The same route as the success, parted at destination 2: another animation, another seat marker
// and a 2 s delay in place of 6.
TEST_F(ScriptTest, LevelOneFailureSitsDownAndFailsAfterTwoSeconds) {
  playThrough(1, false);
  EXPECT_TRUE(failed());
  EXPECT_FALSE(completed());
  double last = arrivedAt(2);
  EXPECT_EQ(only(anims("Sit"), "Sit"), last);
  expectAfter(last, only(calls("CallLevelFail"), "fail"), 2, "fail");
  EXPECT_TRUE(anims("Needle").empty());
  EXPECT_TRUE(times("audio", {{"obj", "MoanSound"}}).empty());
  expectAt("SitPosition");
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
}

struct Ending {
  int level;
  bool prankDone;
  float firstStay;  // from destination 0 to moving on
};

// Levels 2 and 4 end alike: "GetHurt" and completion 2.5 s after the final
// destination, or failure at the very moment she arrives.
TEST_F(ScriptTest, LevelsTwoAndFourCompleteOrFailAtTheFinalDestination) {
  for (Ending e : {Ending{2, true, 3.5f}, Ending{2, false, 3.5f}, Ending{4, true, 4.0f}, Ending{4, false, 4.0f}}) {
    SCOPED_TRACE("level " + std::to_string(e.level) + (e.prankDone ? " done" : " not done"));
    // Four runs share one trace, and only() demands a single entry, so each run begins with an
    // empty one.
    w.trace.clearLines();
    playThrough(e.level, e.prankDone);
    double last = arrivedAt(2);
    expectMovesOn({e.firstStay, 3.5f});
    EXPECT_EQ(only(activations("FullCam2", true), "result view"), last);
    if (e.prankDone) {
      EXPECT_TRUE(completed());
      EXPECT_EQ(only(anims("GetHurt"), "GetHurt"), last);
      expectAfter(last, only(calls("CallLevelComplete"), "completion"), 2.5, "completion");
      if (e.level == 2) expectAt("TeacherPos2");
    } else {
      EXPECT_TRUE(failed());
      EXPECT_FALSE(completed());
      // The freeze is the sign of failure here and comes in the arrival frame, unlike level 1,
      // which waits 2 s.
      EXPECT_EQ(only(times("timescale", {{"value", 0}}), "frozen"), last);
      EXPECT_TRUE(anims("GetHurt").empty());
    }
    EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
  }
}

TEST_F(ScriptTest, LevelFourShowsTheDressFirst) {
  playThrough(4, true);
  double first = arrivedAt(0);
  // front() picks the first "Idle"; later stops may play it again.
  EXPECT_EQ(anims("Idle").front(), first);
  expectAfter(first, only(activations("ScenaryCam", false), "opening view off"), 4, "opening view off");
  expectAfter(first, only(activations("Stick", true), "controls shown"), 4, "controls shown");
}

TEST_F(ScriptTest, LevelThreeBathsAfterTheResultCheckAndCompletesAtNine) {
  playThrough(3, true);
  EXPECT_TRUE(completed());
  std::vector<double> at;
  // Ten arrivals, 0 to 9, so the nine stays below cover the moves from 0 to 8. She leaves
  // destination 7 after 2.8 s, the one short stay.
  for (int i = 0; i <= 9; ++i) at.push_back(arrivedAt(i));
  // Destination 0: placed at the trigger, the tap runs, then play begins.
  EXPECT_EQ(only(anims("OpenTab"), "OpenTab"), at[0]);
  expectAfter(at[0], only(activations("TabParticles", true), "tap particles"), 2, "tap particles");
  expectAfter(at[0], only(activations("Stick", true), "controls shown"), 3.5, "controls shown");
  expectAfter(at[0], only(activations("BathCam", false), "opening view off"), 3.5, "opening view off");
  expectMovesOn({4, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 2.8f, 3.5f});
  // Destination 7: the result check, with no animation of the arrival and
  // the controls hidden for the rest of the level.
  EXPECT_EQ(activations("Stick", false).back(), at[7]);
  EXPECT_EQ(activations("BathCam", true).back(), at[7]);
  EXPECT_EQ(anims("Idle").back(), at[7]);
  expectAfter(at[7], only(activations("HandBottle", true), "bottle in hand"), 0.5, "bottle in hand");
  expectAfter(at[7], only(activations("TubWater", true), "tub water"), 0.5, "tub water");
  expectAfter(at[7], only(activations("Shampoo", false), "shampoo gone"), 0.5, "shampoo gone");
  // Her new clothes are this scene's alone.
  auto& skin = teacher().child("Skin").get<engine::MeshRenderer>();
  EXPECT_EQ(skin.sharedMaterial().mainTexture.path, gp().teacherBath.path);
  EXPECT_NE(engine::Material::load(w.content, gp().teacherMat.path)->mainTexture.path, gp().teacherBath.path);
  // Destination 8: the bath.
  EXPECT_EQ(only(anims("InTub"), "InTub"), at[8]);
  expectAfter(at[8], only(activations("HandBottle", false), "bottle put down"), 1, "bottle put down");
  expectAfter(at[8], only(activations("ShampooParticles", true), "shampoo on"), 1.5, "shampoo on");
  // The shampoo runs for 0.6 s, from 1.5 to 2.1, and the cap and the head change in the same step
  // in which it stops.
  expectAfter(at[8], only(activations("ShampooParticles", false), "shampoo off"), 2.1, "shampoo off");
  expectAfter(at[8], only(activations("Cap", false), "cap off"), 2.1, "cap off");
  expectAfter(at[8], only(activations("TeacherHead", true), "head"), 2.1, "head");
  // Destination 9: placed at the trigger, shocked, and the level completes.
  EXPECT_EQ(only(anims("Shocked"), "Shocked"), at[9]);
  expectAt("Level3/Dest9");
  expectAfter(at[9], only(calls("CallLevelComplete"), "completion"), 3, "completion");
  // Together with the last hiding at destination 7 this proves that the controls do not come back:
  // their single showing was the one at destination 0.
  EXPECT_EQ(activations("Stick", true).size(), 1u);
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
}

TEST_F(ScriptTest, LevelThreeFailsAtOnceAtDestinationSeven) {
  playThrough(3, false);
  EXPECT_TRUE(failed());
  double check = arrivedAt(7);
  EXPECT_EQ(only(times("timescale", {{"value", 0}}), "frozen"), check);
  // Seven moves take her from destinations 0 to 6; the failure at 7 comes before an eighth can be
  // made.
  EXPECT_EQ(calls("NextDestination").size(), 7u);
  EXPECT_FALSE(arrival("Dest8"));
  EXPECT_TRUE(activations("HandBottle", true).empty());
}

}  // namespace
