/*
 * Runs whole scenes with physics and navigation installed and follows NavMeshAgent components as
 * they walk. Each test loads a scene by index, which gives it a mesh to walk on, then sets a
 * destination and advances the scene in steps of 1/60 s. Between frames the tests move, stop or
 * disable the agent and check that it holds its place and later finishes its way. Scenes without a
 * floor, agents off the mesh and bad content are covered as well.
 */
#include "engine/nav/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/Run.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
const Vec3 kGoal{-3, 0, 3};

// Distance on the ground plane. Height is left out because the mesh may lie slightly above or
// below the floor, and the tests check it separately.
float across(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

// Counts the teacher's walks into its object.
class EnterCount : public Component {
 public:
  int enters = 0;
  // The comparison gives 0 or 1, so colliders of other objects add nothing.
  void onTriggerEnter(Collider& other) override { enters += other.object().name() == "Teacher"; }
};

// The house scene: a 10 x 10 m floor cut along z = 0 by a wall from the
// west edge to x = 2.5; the 2.5 m gap east of it holds a trigger, a
// kinematic crate and an inactive wall, none of which stand in the way.
// The teacher starts in the south half.
struct NavWorld : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/nav/data", ""};
  Scene& scene = *w.scene;

  // The types must be registered before a scene is loaded, since its content refers to them by
  // name, and both services must be installed by then too. That is why each test calls loadNow
  // itself, after this setup.
  void SetUp() override {
    registerPhysicsTypes(w.types);
    registerNavTypes(w.types);
    w.types.add<EnterCount>("EnterCount");
    installPhysics(scene);
    installNavigation(scene);
    w.log.setEcho(false);
  }
  Object& teacher() { return scene.get("Teacher"); }
  NavMeshAgent& agent() { return teacher().get<NavMeshAgent>(); }
  Vec3 where() { return teacher().transform().position(); }

  // Runs frames while the agent has a path, checking that it never walks
  // through the wall of the house.
  float walk(float limit, bool inHouse = true) {
    // Adds up the game time walked, which is also the result. The loop ends when the agent drops
    // its path on arrival; the limit keeps an agent that never arrives from hanging the test.
    float t = 0;
    while (agent().hasPath() && t < limit) {
      Vec3 before = where();
      scene.frame(kDt);
      t += kDt;
      Vec3 after = where();
      // A change of sign in z means this frame crossed the wall's line, which is allowed only east
      // of the wall's end at x = 2.5.
      if (inHouse && (before.z < 0) != (after.z < 0)) {
        EXPECT_GT(after.x, 2.5f) << "at " << t << " s";
      }
    }
    return t;
  }
};

TEST_F(NavWorld, AgentWalksRoundToItsDestinationAndFacesItsWay) {
  scene.loadNow(0);
  EXPECT_GT(scene.service<Navigation>().mesh().polygonCount(), 0);
  ASSERT_TRUE(agent().isOnNavMesh());
  ASSERT_TRUE(agent().setDestination(kGoal));
  float length = agent().remainingDistance();
  EXPECT_GT(length, 12) << "round the east end";
  EXPECT_LT(length, 16) << "through the gap";
  // For a path of 13 m this gives 13 / 2 + 0.25 = 6.75 s. The walk may differ from it by a tenth,
  // and is given three times as long before it is cut off.
  float expected = length / 2 + 2.0f / 8;

  float t = walk(3 * expected);
  EXPECT_NEAR(t, expected, 0.1f * expected);
  EXPECT_NEAR(across(where(), kGoal), 0, 0.05f);
  EXPECT_NEAR(where().y, 0, 0.25f);
  // The last stretch runs west-north-west; the teacher faces along it.
  Vec3 f = teacher().transform().forward();
  // From the wall's end, near (2.85, 0.45), to the goal at (-3, 3) the direction is about (-0.92,
  // 0.40), well inside both bounds.
  EXPECT_LT(f.x, -0.8f);
  EXPECT_GT(f.z, 0.1f);
  EXPECT_NEAR(f.y, 0, 1e-4f);
  EXPECT_EQ(scene.get("Doorway").get<EnterCount>().enters, 1) << "her collider moves with her";
  EXPECT_TRUE(scene.service<Navigation>().nearestPoint({-3, 0, -3}, 0.3f)) << "her own collider is no obstacle";
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(NavWorld, WalkableFootprintWithoutColliderIsFloor) {
  scene.loadNow(3);
  ASSERT_TRUE(agent().isOnNavMesh());
  ASSERT_TRUE(agent().setDestination({2, 0, 2}));
  // Start and goal are 4 m apart on both axes, so a straight path measures 5.66 m; anything longer
  // would mean a detour.
  EXPECT_NEAR(agent().remainingDistance(), std::hypot(4.0f, 4.0f), 0.05f);
  // This scene has no wall, so the crossing check is turned off.
  walk(10, false);
  EXPECT_NEAR(across(where(), {2, 0, 2}), 0, 0.05f);
}

TEST_F(NavWorld, DisabledAgentStaysAndGoesOnWhenEnabledAgain) {
  scene.loadNow(0);
  agent().setDestination(kGoal);
  for (int i = 0; i < 60; ++i) scene.frame(kDt);
  Vec3 stopped = where();
  EXPECT_GT(glm::distance(stopped, Vec3(-3, 0, -3)), 1);

  agent().setEnabled(false);
  for (int i = 0; i < 60; ++i) scene.frame(kDt);
  // Compared exactly: a disabled agent must not drift at all, not even by a rounding error.
  EXPECT_EQ(where(), stopped);
  EXPECT_FALSE(agent().isOnNavMesh());
  EXPECT_EQ(agent().velocity(), Vec3(0));

  // Code places her while she stands, a little above the floor.
  teacher().transform().setPosition({4, 0.5f, -2});
  scene.frame(kDt);
  EXPECT_EQ(where(), Vec3(4, 0.5f, -2)) << "a disabled agent leaves its object alone";

  agent().setEnabled(true);
  // No frame runs between enabling and these checks, so the agent has to find the mesh and snap to
  // it within the call itself.
  EXPECT_TRUE(agent().isOnNavMesh());
  EXPECT_NEAR(where().y, 0, 0.25f) << "snapped onto the mesh";
  EXPECT_NEAR(across(where(), {4, 0, -2}), 0, 1e-3f);
  EXPECT_TRUE(agent().hasPath()) << "the destination is kept";
  walk(20);
  EXPECT_NEAR(across(where(), kGoal), 0, 0.05f);
}

TEST_F(NavWorld, ObjectMovedByCodeTakesTheAgentAlong) {
  scene.loadNow(0);
  agent().setDestination(kGoal);
  for (int i = 0; i < 30; ++i) scene.frame(kDt);
  teacher().transform().setPosition({4, 0, 3});
  // One frame is enough for the agent to notice that its object was moved and to plan again. From
  // (4, 3) to the goal at (-3, 3) is 7 m, whereas the old path led round the wall.
  scene.frame(kDt);
  EXPECT_LT(across(where(), {4, 0, 3}), 0.1f) << "moved on from the new place";
  EXPECT_LT(agent().remainingDistance(), 7.1f) << "straight across the north half";
  walk(20);
  EXPECT_NEAR(across(where(), kGoal), 0, 0.05f);
}

TEST_F(NavWorld, StoppedAgentAndTimeScaleZeroHoldIt) {
  scene.loadNow(0);
  agent().setDestination(kGoal);
  for (int i = 0; i < 20; ++i) scene.frame(kDt);
  Vec3 held = where();
  agent().setStopped(true);
  for (int i = 0; i < 20; ++i) scene.frame(kDt);
  EXPECT_EQ(where(), held);
  agent().setStopped(false);
  scene.clock().setTimeScale(0);
  for (int i = 0; i < 20; ++i) scene.frame(kDt);
  EXPECT_EQ(where(), held);
  scene.clock().setTimeScale(1);
  scene.frame(kDt);
  // The destination is not set again, so this movement shows that it outlasted both the stop and
  // the frozen time.
  EXPECT_NE(where(), held);
}

TEST_F(NavWorld, AgentOffTheMeshStaysWhereItIs) {
  scene.loadNow(0);
  NavMeshAgent& stray = scene.get("Stray").get<NavMeshAgent>();
  EXPECT_FALSE(stray.isOnNavMesh());
  // At (20, 0, 20) the agent is 15 m beyond the floor's edge on both axes. Refusing the
  // destination is an ordinary result, reported by the return value and not as an error in the
  // log.
  EXPECT_FALSE(stray.setDestination(kGoal));
  for (int i = 0; i < 10; ++i) scene.frame(kDt);
  EXPECT_EQ(scene.get("Stray").transform().position(), Vec3(20, 0, 20));
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(NavWorld, SceneWithoutFloorHasAnEmptyMeshAndNoError) {
  // The house is loaded first, so the scene without a floor has to replace a filled mesh and not
  // merely leave an empty one as it was.
  scene.loadNow(0);
  scene.loadNow(1);
  EXPECT_EQ(scene.service<Navigation>().mesh().polygonCount(), 0);
  EXPECT_FALSE(agent().isOnNavMesh());
  EXPECT_FALSE(scene.service<Navigation>().nearestPoint({-3, 0, -3}, 5));
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(NavWorld, NegativeSpeedIsALoadError) {
  try {
    scene.loadNow(2);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    std::string msg = e.what();
    // The message must name the content file as well as the broken rule, so that its writer can
    // find the place.
    EXPECT_NE(msg.find("bad-agent.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("speed must not be negative"), std::string::npos) << msg;
  }
}

}  // namespace
