/*
 * Tests the trigger events of PhysicsWorld directly, without scenes or components. The pattern is
 * to create bodies from a BodyDesc, move or change them, call step, and then read triggerEvents,
 * which tells what began and ended in the latest step; a test that wants a total has to read it
 * after each step. The cases cover which kinds of body report, where exact shapes begin to touch,
 * and which changes besides movement begin or end an overlap.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "PhysicsFixtures.h"

namespace engine::test {
namespace {

constexpr float kStep = 0.02f;

// Takes half extents: {1, 1, 1} centred at z 5 spans z 4 to 6.
BodyDesc triggerBox(glm::vec3 position, glm::vec3 halfExtents) {
  BodyDesc desc = box(position, halfExtents);
  desc.isTrigger = true;
  return desc;
}

// Counts begins and ends of one pair over many steps.
struct Tally {
  int began = 0;
  int ended = 0;
  // Adds one for a pair only if both ids match in their roles; a pair with trigger and other
  // swapped counts nothing.
  void add(const TriggerEvents& events, BodyId trigger, BodyId other) {
    for (const TriggerPair& p : events.began) began += p.trigger == trigger && p.other == other;
    for (const TriggerPair& p : events.ended) ended += p.trigger == trigger && p.other == other;
  }
};

TEST(Triggers, AMoverPassingThroughBeginsAndEndsOnce) {
  PhysicsWorld world;
  const BodyId zone = world.createBody(triggerBox({0, 1, 5}, {1, 1, 1}));
  const BodyId mover = world.createBody(character({0, 0, 0}));

  Tally tally;
  // -1 stands for an event that was not seen, which the checks near 3.5 and 6.6 would then catch.
  float beganAt = -1;
  float endedAt = -1;
  for (int i = 1; i <= 100; ++i) {
    const float z = 0.1f * i;
    world.setPose(mover, {0, 0, z}, {1, 0, 0, 0});
    world.step(kStep);
    const TriggerEvents& events = world.triggerEvents();
    tally.add(events, zone, mover);
    if (!events.began.empty()) {
      beganAt = z;
    }
    if (!events.ended.empty()) endedAt = z;
  }
  EXPECT_EQ(tally.began, 1);
  EXPECT_EQ(tally.ended, 1);
  // The capsule (radius 0.5) touches the zone (z 4..6) from z = 3.5 to 6.5.
  EXPECT_NEAR(beganAt, 3.5f, 0.11f);
  // Touching lasts to z 6.5, so the first clear step is z 6.6; the tolerance is slightly wider
  // than one 0.1 move.
  EXPECT_NEAR(endedAt, 6.6f, 0.11f);
}

// Whichever side moves, by long or creeping steps or by a jump in and
// out, the overlap begins once and ends once.
TEST(Triggers, TheSideThatMovesFindsThePair) {
  struct Case {
    const char* name;
    bool zoneMoves;
    std::vector<float> path;
    // The begins expected along the path, and the ends too, so a path has to finish clear of the
    // other body: 5, 20, 5, 0 goes in and out twice.
    int overlaps;
    // A body moved by code that Bullet does not move (a navigation
    // agent's) rests in the still tree between its moves.
    BodyKind walkerKind = BodyKind::Kinematic;
  };
  std::vector<float> creep;
  // About 200 moves of 0.002 bring the capsule across z 3.5, where its radius of 0.5 reaches the
  // zone's face at 4.
  for (float z = 3.3f; z < 3.7f; z += 0.002f) creep.push_back(z);
  // Jumps past the zone, which ends at z 6, so that the one overlap also ends.
  creep.push_back(9);
  const Case cases[] = {
      {"zone passes a standing walker", true, {3, 4, 5, 6, 7, 8}, 1},
      {"walker creeps in", false, creep, 1},
      {"walker jumps in and out", false, {5, 20, 5, 0}, 2},
      {"still mover stands a while, then jumps in", false, {0, 0, 0, 0, 5, 5, 20}, 1, BodyKind::Static},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    // Whichever body moves starts at z 0 and the other stands at z 5, so the two begin apart.
    BodyDesc zoneDesc = triggerBox({0, 1, c.zoneMoves ? 0.0f : 5.0f}, {1, 1, 1});
    zoneDesc.kind = c.zoneMoves ? BodyKind::Kinematic : BodyKind::Static;
    const BodyId zone = world.createBody(zoneDesc);
    BodyDesc walkerDesc = character({0, 0, c.zoneMoves ? 5.0f : 0.0f});
    walkerDesc.kind = c.walkerKind;
    const BodyId walker = world.createBody(walkerDesc);
    Tally tally;
    // -1 appears in no path, so the first place is set even when it equals the starting one.
    float last = -1;
    for (float z : c.path) {
      // A repeated place is a step without a move.
      if (z != last) world.setPose(c.zoneMoves ? zone : walker, {0, c.zoneMoves ? 1.0f : 0.0f, z}, {1, 0, 0, 0});
      last = z;
      world.step(kStep);
      tally.add(world.triggerEvents(), zone, walker);
    }
    EXPECT_EQ(tally.began, c.overlaps);
    EXPECT_EQ(tally.ended, c.overlaps);
  }
}

// A walker's capsule (radius 0.5, axis from 0.5 to 1.5 above its feet)
// against a box zone spanning x -1..1, y 0..2, z 4..6: each case sits in
// the zone's bounding box, so only the exact shapes decide.
TEST(Triggers, CapsuleInABoxZoneFollowsTheExactShapes) {
  struct Case {
    const char* name;
    glm::vec3 feet;
    float zoneYaw;
    bool touching;
  };
  // The zone's corner edge is at x 1, z 4: from (1.4, 3.6) it is 0.57 away, more than the radius
  // of 0.5, and from (1.3, 3.7) it is 0.42. Turned by 45 degrees, the zone's side lies 1 from its
  // centre: x 1.1, z 6.1 is 1.56 from the centre, so 0.56 off the side, and x 1.0, z 6.0 is 1.41,
  // so 0.41 off.
  const Case cases[] = {
      {"a hair before the face", {0, 0, 3.49f}, 0, false},
      {"a hair past the face", {0, 0, 3.51f}, 0, true},
      {"beside the corner edge, clear", {1.4f, 0, 3.6f}, 0, false},
      {"on the corner edge", {1.3f, 0, 3.7f}, 0, true},
      {"wholly inside", {0, 0.2f, 5}, 0, true},
      {"just above the top", {0, 2.01f, 5}, 0, false},
      {"just on the top", {0, 1.99f, 5}, 0, true},
      {"by a turned zone's side, clear", {1.1f, 0, 6.1f}, 45, false},
      {"on a turned zone's side", {1.0f, 0, 6.0f}, 45, true},
      {"just below the bottom", {0, -2.01f, 5}, 0, false},
      {"just on the bottom", {0, -1.99f, 5}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDesc zone = triggerBox({0, 1, 5}, {1, 1, 1});
    zone.rotation = yaw(c.zoneYaw);
    world.createBody(zone);
    world.createBody(character(c.feet));
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents().began.size(), c.touching ? 1u : 0u);
  }
}

TEST(Triggers, BoundingBoxesOverlappingIsNotYetTouching) {
  PhysicsWorld world;
  BodyDesc ball = sphere({0, 0, 0}, 1.0f);
  ball.isTrigger = true;
  const BodyId zone = world.createBody(ball);
  // In the sphere's bounding box, by its corner, but clear of the sphere.
  const BodyId mover = world.createBody(box({0.85f, 0.85f, 0.85f}, {0.1f, 0.1f, 0.1f}, BodyKind::Kinematic));
  world.step(kStep);
  // The box's nearest corner is at 0.75 on each axis, 1.30 from the centre of a sphere of radius
  // 1.
  EXPECT_TRUE(world.triggerEvents().began.empty());
  // Now the nearest corner is at 0.4 on each axis, 0.69 from the centre.
  world.setPose(mover, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 0});
  world.step(kStep);
  ASSERT_EQ(world.triggerEvents().began.size(), 1u);
  EXPECT_EQ(world.triggerEvents().began[0].trigger, zone);
}

// Box pairs are tested by contact algorithms that Bullet's step and a
// trigger test share, compound shapes (a centre off the origin) included.
TEST(Triggers, KinematicBoxesInAndOutOfTriggerShapes) {
  struct Case {
    const char* name;
    Shape trigger;
    Shape mover;
  };
  // In the second case both boxes are lifted by the same offset, so they overlap just as in the
  // first, but through offset shapes.
  const Case cases[] = {
      {"box in box", Shape{BoxShape{{1, 1, 1}}}, Shape{BoxShape{{0.3f, 0.3f, 0.3f}}}},
      {"offset box in offset box", Shape{BoxShape{{1, 1, 1}}, {0, 1, 0}},
       Shape{BoxShape{{0.3f, 0.3f, 0.3f}}, {0, 1, 0}}},
      {"box in sphere", Shape{SphereShape{1}}, Shape{BoxShape{{0.3f, 0.3f, 0.3f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDesc zone = body(c.trigger, {0, 0, 0});
    zone.isTrigger = true;
    const BodyId trigger = world.createBody(zone);
    const BodyId mover = world.createBody(body(c.mover, {0.2f, 0, 0}, BodyKind::Kinematic));
    world.step(kStep);
    ASSERT_EQ(world.triggerEvents().began.size(), 1u);
    EXPECT_EQ(world.triggerEvents().began[0].trigger, trigger);
    // An overlap that merely lasts is in neither list.
    world.step(kStep);
    EXPECT_TRUE(world.triggerEvents().began.empty());
    EXPECT_TRUE(world.triggerEvents().ended.empty());
    world.setPose(mover, {3, 0, 0}, {1, 0, 0, 0});
    world.step(kStep);
    ASSERT_EQ(world.triggerEvents().ended.size(), 1u);
    EXPECT_EQ(world.triggerEvents().ended[0].other, mover);
  }
}

// Neither body moves, so only a change of shape can change the answer.
TEST(Triggers, ReshapingAStillTriggerIsNoticed) {
  PhysicsWorld world;
  const BodyId zone = world.createBody(triggerBox({0, 0, 0}, {1, 1, 1}));
  // Spans x 1.3 to 1.7, clear of the zone's face at x 1.
  world.createBody(box({1.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, BodyKind::Kinematic));
  world.step(kStep);
  world.step(kStep);
  EXPECT_TRUE(world.triggerEvents().began.empty());
  // Doubled, the zone reaches x 2 and overlaps the box.
  world.setScale(zone, glm::vec3(2));
  world.step(kStep);
  EXPECT_EQ(world.triggerEvents().began.size(), 1u);
  // A half extent of 0.5 reaches x 1 at most, even with the scale of 2 applied, which is short of
  // 1.3.
  world.setShapes(zone, {Shape{BoxShape{{0.5f, 0.5f, 0.5f}}}});
  world.step(kStep);
  EXPECT_EQ(world.triggerEvents().ended.size(), 1u);
}

struct LeaveCase {
  const char* name;
  bool remove;
};

class TriggerLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(TriggerLeave, RemovingOrDisablingTheMoverEndsItsOverlapOnce) {
  PhysicsWorld world;
  const BodyId zone = world.createBody(triggerBox({0, 1, 0}, {2, 2, 2}));
  const BodyId mover = world.createBody(character({0, 0, 0}));
  world.step(kStep);
  ASSERT_EQ(world.triggerEvents().began.size(), 1u);

  if (GetParam().remove) {
    world.remove(mover);
  } else {
    world.setEnabled(mover, false);
  }
  world.step(kStep);
  const auto& ended = world.triggerEvents().ended;
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].trigger, zone);
  // The event still carries the id of a removed body, so a reader must not assume that the body
  // exists.
  EXPECT_EQ(ended[0].other, mover);
  world.step(kStep);
  EXPECT_TRUE(world.triggerEvents().ended.empty());
  EXPECT_TRUE(world.triggerEvents().began.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeave,
                         ::testing::Values(LeaveCase{"removed", true}, LeaveCase{"disabled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither body moves, so enabling alone has to find the pair again.
TEST(Triggers, DisablingTheTriggerEndsAndEnablingBeginsAgain) {
  PhysicsWorld world;
  const BodyId zone = world.createBody(triggerBox({0, 1, 0}, {2, 2, 2}));
  world.createBody(character({0, 0, 0}));
  world.step(kStep);
  world.setEnabled(zone, false);
  world.step(kStep);
  EXPECT_EQ(world.triggerEvents().ended.size(), 1u);
  world.setEnabled(zone, true);
  world.step(kStep);
  EXPECT_EQ(world.triggerEvents().began.size(), 1u);
}

struct OtherCase {
  const char* name;
  BodyKind kind;
  // Set apart from kind: a Static body with this mark reports against a still trigger, where one
  // without it does not.
  bool mover;
  bool reports;
};

class TriggerOther : public ::testing::TestWithParam<OtherCase> {};

TEST_P(TriggerOther, ReportsOnlyWhenOneSideCanMove) {
  PhysicsWorld world;
  world.createBody(triggerBox({0, 0, 0}, {2, 2, 2}));
  BodyDesc other = box({0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, GetParam().kind);
  other.mover = GetParam().mover;
  // Keeps the dynamic body from falling, so that the result depends on kind and mover alone.
  other.useGravity = false;
  world.createBody(other);
  // Begins are summed over five steps, so a pair that reported again on a later step would fail.
  int began = 0;
  for (int i = 0; i < 5; ++i) {
    world.step(kStep);
    began += int(world.triggerEvents().began.size());
  }
  EXPECT_EQ(began, GetParam().reports ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerOther,
                         ::testing::Values(OtherCase{"twoStatics", BodyKind::Static, false, false},
                                           OtherCase{"staticMover", BodyKind::Static, true, true},
                                           OtherCase{"kinematic", BodyKind::Kinematic, false, true},
                                           OtherCase{"dynamic", BodyKind::Dynamic, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Triggers, TwoStaticTriggersNeverReport) {
  PhysicsWorld world;
  world.createBody(triggerBox({0, 0, 0}, {2, 2, 2}));
  world.createBody(triggerBox({1, 0, 0}, {2, 2, 2}));
  world.step(kStep);
  EXPECT_TRUE(world.triggerEvents().began.empty());
}

TEST(Triggers, LayerRulesAndIgnoredPairsEndAnOverlap) {
  // The layer rule is switched off as (0, 5) and on again as (5, 0), and the ignored pair is
  // swapped likewise, so the order of the arguments must not matter.
  for (bool byLayers : {true, false}) {
    SCOPED_TRACE(byLayers ? "layers" : "pair");
    PhysicsWorld world;
    const BodyId zone = world.createBody(triggerBox({0, 1, 0}, {2, 2, 2}));
    BodyDesc walker = character({0, 0, 0});
    walker.layer = 5;
    const BodyId mover = world.createBody(walker);
    world.step(kStep);
    ASSERT_EQ(world.triggerEvents().began.size(), 1u);
    if (byLayers) {
      world.setLayerCollision(0, 5, false);
    } else {
      world.ignoreCollision(mover, zone);
    }
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents().ended.size(), 1u);
    world.step(kStep);
    EXPECT_TRUE(world.triggerEvents().began.empty()) << "stays apart";
    if (byLayers) {
      world.setLayerCollision(5, 0, true);
    } else {
      world.ignoreCollision(zone, mover, false);
    }
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents().began.size(), 1u) << "comes back together";
  }
}

TEST(Triggers, ReshapingKeepsAnOverlapAndALayerMoveEndsIt) {
  PhysicsWorld world;
  const BodyId zone = world.createBody(triggerBox({0, 1, 0}, {1, 1, 1}));
  const BodyId mover = world.createBody(character({0.5f, 0, 0}));
  world.step(kStep);
  ASSERT_EQ(world.triggerEvents().began.size(), 1u);

  // The new shape still overlaps the mover, so replacing it must not show up as an end and a new
  // begin.
  world.setShapes(zone, {Shape{BoxShape{{3, 3, 3}}}});
  world.step(kStep);
  EXPECT_TRUE(world.triggerEvents().began.empty());
  EXPECT_TRUE(world.triggerEvents().ended.empty());
  // The ray from z -5 meets the face at z -3, which shows that the larger box is in use.
  EXPECT_NEAR(world.raycast({0, 1, -5}, {0, 0, 1})->distance, 2.0f, 1e-4f);

  // The rule concerns layer 6, which the mover joins on the next line; the overlap has to end
  // although neither body moves.
  world.setLayerCollision(0, 6, false);
  world.setLayer(mover, 6);
  world.step(kStep);
  EXPECT_EQ(world.triggerEvents().ended.size(), 1u);
  EXPECT_THROW(world.setShapes(zone, {}), std::invalid_argument);
  EXPECT_THROW(world.setLayer(zone, 32), std::invalid_argument);
}

// Three zones share one place and three movers stand 0.1 apart inside them, which gives nine
// pairs. Entry i belongs to zone i / 3 and mover i % 3: entry 5 is zone 1 with mover 2. The check
// relies on ids sorting in the order of creation.
TEST(Triggers, EventsOfOneStepComeSortedByTriggerThenOther) {
  PhysicsWorld world;
  std::vector<BodyId> zones;
  for (int i = 0; i < 3; ++i) zones.push_back(world.createBody(triggerBox({0, 1, 0}, {2, 2, 2})));
  std::vector<BodyId> movers;
  for (int i = 0; i < 3; ++i) movers.push_back(world.createBody(character({0.1f * i, 0, 0})));
  world.step(kStep);
  const auto& began = world.triggerEvents().began;
  ASSERT_EQ(began.size(), 9u);
  for (std::size_t i = 0; i < began.size(); ++i) {
    EXPECT_EQ(began[i].trigger, zones[i / 3]);
    EXPECT_EQ(began[i].other, movers[i % 3]);
  }
}

}  // namespace
}  // namespace engine::test
