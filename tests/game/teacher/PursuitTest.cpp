/*
 * Drives the teacher's chase frame by frame: how a sighting starts it, at what distances it ends
 * or becomes a catch, and what stays changed afterwards. The first three tests load the sight
 * scene, where her ray sets `caught`; the later ones play level 1 and set `caught` by hand, so no
 * sighting is needed. Two distances decide a pursuit: below 1 she catches the player, above 15 she
 * gives up. Results come from live objects and from the trace, which gathers events over the whole
 * test until clearLines, so the expected counts are running totals.
 */
#include <string>

#include "TeacherWorld.h"
#include "engine/core/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/teacher/SightLine.h"

namespace {

using engine::Vec3;

class PursuitTest : public TeacherWorld {
 protected:
  // Plays level 1 and lets the teacher stand still on the mesh, agent on,
  // so that the distance to the player is exactly what the test sets.
  Vec3 standStill() {
    // The agent is stopped, not disabled, so the route script goes on measuring the distance while
    // she holds her place. The position is read after another 0.5 s, once she is at rest.
    play(1);
    run(0.2);
    agent().setStopped(true);
    run(0.5);
    return teacher().transform().position();
  }
};

// One row of the ray test. `between` names an obstacle that stays inactive in the scene unless the
// row switches it on.
struct Sight {
  const char* what;
  Vec3 player;
  const char* between;  // "Wall", "Door" or nothing
  bool seen;
  float ray;  // how far the ray got
};

// The sight ray on its own: the teacher's eyes at (0, 1.2, 0) looking along
// +z, a wall across her line at z = 5 and a door at z = 6 when asked for.
// What the corner view and the cue show comes from the same ray.
TEST_F(PursuitTest, TheSightRaySeesOnlyAClearLineStraightAheadAndShowsWhatItHit) {
  // The ray ends at the player's surface, 0.3 short of the centre: 10 gives 9.7, 3 gives 2.7 and
  // 5.5 gives 5.2. A ray that hits nothing is drawn at its full 100, and a player at 101 has a
  // surface at 100.7, just out of reach.
  for (Sight s :
       {Sight{"ahead", {0, 0, 10}, nullptr, true, 9.7f}, Sight{"behind a wall", {0, 0, 10}, "Wall", false, 4.9f},
        Sight{"behind a door", {0, 0, 10}, "Door", false, 5.96f},
        Sight{"in front of the wall", {0, 0, 3}, "Wall", true, 2.7f},
        Sight{"in front of the door", {0, 0, 5.5f}, "Door", true, 5.2f},
        Sight{"beside", {3, 0, 0}, nullptr, false, 100}, Sight{"behind", {0, 0, -5}, nullptr, false, 100},
        Sight{"farther than 100", {0, 0, 101}, nullptr, false, 100}}) {
    // Both the trace and the scene start afresh for each row; otherwise a sighting from an earlier
    // row would count in this one.
    w.trace.clearLines();
    enter(1, kSight);
    if (s.between) obj(s.between).setActive(true);
    placePlayer(s.player);
    // The result is dropped on purpose: taking the rumble here leaves the later check with what
    // this row's 0.1 s produced.
    scene().input().takeRumble();
    run(0.1);
    EXPECT_EQ(gp().caught, s.seen) << s.what;
    auto& line = obj("Teacher/Eyes/SightLine");
    EXPECT_EQ(line.get<game::SightLine>().onPlayer(), s.seen) << s.what;
    EXPECT_EQ(line.get<engine::MeshRenderer>().material.path,
              s.seen ? "materials/red.material.json" : "materials/pale.material.json")
        << s.what;
    EXPECT_NEAR(line.transform().localScale().z, s.ray, 1e-3) << s.what;
    EXPECT_EQ(obj("SeenCue").activeSelf(), s.seen) << s.what;
    EXPECT_EQ(obj("Teacher/SeenMark").activeSelf(), s.seen) << s.what;
    EXPECT_EQ(scene().input().takeRumble().has_value(), s.seen) << s.what;
    auto seen = events("seen");
    ASSERT_EQ(seen.size(), s.seen ? 1u : 0u) << s.what;
    // Rows without a sighting stop here, because `seen` is empty and seen[0] below would read past
    // its end.
    if (!s.seen) continue;
    EXPECT_NEAR(seen[0]["dist"].get<double>(), s.ray, 1e-3) << s.what;
    double cue = only(times("active", {{"obj", "SeenCue"}, {"on", true}}), s.what);
    EXPECT_LE(cue - seen[0]["t"].get<double>(), kFrame + 1e-6) << "the same frame or the next: " << s.what;
    EXPECT_EQ(times("audio", {{"obj", "SeenCue"}, {"op", "play"}}).size(), 1u) << s.what;
  }
}

// The two checks bracket the cue's length: it is still up after 1.0 s and gone after 1.6 s.
TEST_F(PursuitTest, TheCueShowsOncePerPursuitAndGoesAfterItsTime) {
  enter(1, kSight);
  placePlayer({0, 0, 10});
  run(1.0);
  EXPECT_TRUE(obj("SeenCue").activeSelf());
  EXPECT_GT(obj("SeenCue/Edge").get<engine::Image>().color.a, 0);
  run(0.6);
  EXPECT_FALSE(obj("SeenCue").activeSelf());
  EXPECT_FALSE(obj("Teacher/SeenMark").activeSelf());
  // She still sees the player, but the pursuit is already on.
  EXPECT_TRUE(obj("Teacher/Eyes/SightLine").get<game::SightLine>().onPlayer());
  EXPECT_EQ(events("seen").size(), 1u);
  // A new pursuit is news again.
  gp().caught = false;
  run(0.1);
  EXPECT_EQ(events("seen").size(), 2u);
  EXPECT_TRUE(obj("SeenCue").activeSelf());
}

TEST_F(PursuitTest, LosingSightNeverEndsAPursuit) {
  enter(1, kSight);
  placePlayer({0, 0, 10});
  run(0.1);
  ASSERT_TRUE(gp().caught);
  // Sight is broken twice over, by the wall and by the step aside. The new distance of about 3
  // lies between 1 and 15, so neither a catch nor giving up can interfere.
  obj("Wall").setActive(true);
  placePlayer({3, 0, 0});
  run(0.5);
  EXPECT_TRUE(gp().caught);
}

TEST_F(PursuitTest, ADistanceOfExactlyOneDoesNotCatch) {
  Vec3 at = standStill();
  gp().caught = true;
  placePlayer(at + Vec3(1, 0, 0));
  run(kFrame);
  // Proves that the test really sits on the boundary; a rounding error in the position would
  // otherwise let it pass for the wrong reason. The catch needs a distance strictly below 1, so
  // 0.99 triggers it in a single frame.
  EXPECT_EQ(route(1).dist, 1.0f);
  EXPECT_FALSE(gp().gameFailed);
  EXPECT_TRUE(activations("FullCam", true).empty());
  placePlayer(at + Vec3(0.99f, 0, 0));
  run(kFrame);
  EXPECT_TRUE(gp().gameFailed);
  EXPECT_EQ(activations("FullCam", true).size(), 1u);
}

// Giving up needs a distance strictly above 15: five frames at 15 leave the pursuit on, one frame
// at 15.01 ends it and plays "Walk".
TEST_F(PursuitTest, ADistanceOfExactlyFifteenDoesNotGiveUp) {
  Vec3 at = standStill();
  gp().caught = true;
  placePlayer(at + Vec3(15, 0, 0));
  run(0.1);
  EXPECT_EQ(route(1).dist, 15.0f);
  EXPECT_TRUE(gp().caught);
  EXPECT_TRUE(anims("Walk").empty());
  placePlayer(at + Vec3(15.01f, 0, 0));
  run(kFrame);
  EXPECT_FALSE(gp().caught);
  EXPECT_EQ(anims("Walk").size(), 1u);
}

TEST_F(PursuitTest, RunPlaysOncePerPursuitAndTheSpeedStaysAfterwards) {
  play(1);
  run(0.2);
  for (int pursuit = 1; pursuit <= 2; ++pursuit) {
    gp().caught = true;
    // At speed 2.5 she covers at most 1.25 of the 8 in half a second, so the distance stays
    // between the catch and the giving up for all 25 frames, and "Run" could repeat if it were not
    // played once.
    placePlayer(teacher().transform().position() + Vec3(8, 0, 0));
    run(0.5);
    EXPECT_EQ(anims("Run").size(), static_cast<size_t>(pursuit));
    EXPECT_EQ(agent().speed, 2.5f);
    // Far away: she gives up and walks back to her route.
    placePlayer({0, 0, -150});
    run(kFrame);
    EXPECT_FALSE(gp().caught);
    EXPECT_EQ(anims("Walk").size(), static_cast<size_t>(pursuit));
  }
  run(0.1);
  // x = -16 is destination 0, which she has not yet reached, so the interrupted route resumes
  // where it was. The speed is checked again after the stop there, since moving on must not reset
  // it either.
  EXPECT_NEAR(agent().destination().x, -16, 0.01);
  EXPECT_EQ(agent().speed, 2.5f);
  ASSERT_TRUE(runUntil([&] { return calls("NextDestination").size() == 1; }, 20));
  run(1);
  EXPECT_EQ(agent().speed, 2.5f);
}

TEST_F(PursuitTest, TheCatchStartsOnceEvenIfThePlayerEscapesAndIsReachedAgain) {
  Vec3 at = standStill();
  // Undoes the stop from standStill, so that her agent can move again for the rest of the catch.
  agent().setStopped(false);
  gp().caught = true;
  placePlayer(at + Vec3(0.5f, 0, 0));
  run(kFrame);
  ASSERT_TRUE(gp().gameFailed);
  run(0.5);
  // Escaping ends the pursuit although `gameFailed` is already set, and this is what makes a
  // second approach possible.
  placePlayer({0, 0, -150});
  run(kFrame);
  ASSERT_FALSE(gp().caught);
  // A second catch would turn the catch view on again at once.
  obj("Teacher/FullCam").setActive(false);
  gp().caught = true;
  placePlayer(teacher().transform().position() + Vec3(0.5f, 0, 0));
  run(kFrame);
  EXPECT_FALSE(obj("Teacher/FullCam").activeSelf());
  run(6);
  EXPECT_TRUE(failed());
  EXPECT_EQ(anims("Catch").size(), 1u);
  EXPECT_EQ(times("timescale", {{"value", 0}}).size(), 1u);
  EXPECT_FALSE(gp().caught);
}

TEST_F(PursuitTest, ASightingWhileSheStandsWaitsUntilSheMovesOn) {
  play(1);
  ASSERT_TRUE(runUntil([&] { return arrival("Dest0").has_value(); }, 10));
  engine::Transform& t = teacher().transform();
  // Three units ahead is too far for a catch and too near for giving up, so the stay at the
  // destination is the one thing that holds the chase back.
  placePlayer(t.position() + t.forward() * 3.0f);
  // Noticed as the sight ray or a catch zone would notice her.
  gp().caught = true;
  run(1);
  EXPECT_TRUE(anims("Run").empty());
  EXPECT_FALSE(agent().enabled());
  // Her stay at destination 0 lasts 4 s and 1 s has gone, so the limit of 4 leaves a margin. The
  // agent is off during the stay, and its return marks the moment at which the chase may begin.
  ASSERT_TRUE(runUntil([&] { return agent().enabled(); }, 4));
  run(kFrame);
  EXPECT_EQ(anims("Run").size(), 1u);
  Vec3 goal = agent().destination(), player = obj("Player").transform().position();
  EXPECT_NEAR(goal.x, player.x, 0.05);
  EXPECT_NEAR(goal.z, player.z, 0.05);
}

TEST_F(PursuitTest, DestinationsPassedInAChaseKeepTheirTagAndReactLater) {
  play(1);
  run(0.1);
  gp().caught = true;
  placePlayer({-10, 0, 0});
  // She runs through destination 0 at x = -16 and is stopped from reacting by the chase alone: at
  // -15 the player is still 5 away. The tag "Destiny" must survive this pass, because the
  // destination has yet to play its scene.
  ASSERT_TRUE(runUntil([&] { return teacher().transform().position().x > -15; }, 5));
  EXPECT_TRUE(arrival("Dest0"));
  EXPECT_TRUE(obj("Level1/Dest0").compareTag("Destiny"));
  EXPECT_TRUE(anims("Morning").empty());
  EXPECT_TRUE(agent().enabled());
  placePlayer({0, 0, -150});
  ASSERT_TRUE(runUntil([&] { return !anims("Morning").empty(); }, 5));
  EXPECT_TRUE(obj("Level1/Dest0").compareTag("Untagged"));
  EXPECT_FALSE(agent().enabled());
  // Still 0, as the count goes up when she moves on and not when she arrives.
  EXPECT_EQ(gp().destinyCount, 0);
}

}  // namespace
