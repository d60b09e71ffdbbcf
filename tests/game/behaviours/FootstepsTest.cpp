// Footsteps against an object moved in code, with and without a character
// controller: when the steps sound and when they do not.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/Run.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/GameWorld.h"
#include "game/behaviours/Footsteps.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A run of its own: the engine's services, physics included.
struct WalkWorld {
  WalkWorld() { testworld::prepareGame(w); }
  // A walker with a step sound and a stride of 1 m.
  engine::Object& walker(bool withController) {
    // The object is made at the scene's default position, and its parts go on in the order source,
    // controller, footsteps.
    auto& o = w.scene->createObject("Walker");
    // Only plays caused by walking should reach the trace, because steps() counts each "play"
    // entry as a step.
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    if (withController) {
      auto& c = o.addComponent<engine::CharacterController>();
      // A centre at half the height, 1.8 / 2 = 0.9, puts the capsule's lower end at the object's
      // own origin.
      c.radius = 0.3f, c.height = 1.8f, c.center = {0, 0.9f, 0};
    }
    o.addComponent<game::Footsteps>().stride = 1.0f;
    return o;
  }
  void floor() {
    auto& f = w.scene->createObject("Floor");
    // The box is 1 thick, so a centre at -0.5 puts its top at y = 0; being 100 wide, it ends at x
    // = 50.
    f.transform().setPosition({0, -0.5f, 0});
    f.addComponent<engine::BoxCollider>().size = {100, 1, 100};
  }
  // Frames of `frame` seconds for `seconds`, calling `move` with each
  // frame's time first; the game times of the steps heard.
  std::vector<double> steps(float seconds, const std::function<void(float)>& move, float frame = kFrame) {
    std::vector<double> at;
    // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 100 for 10 s of 0.1 s
    // frames still gives 100.
    for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) {
      move(frame);
      w.scene->frame(frame);
    }
    // This reads the run's whole audio trace, including frames before this call, so separate cases
    // need separate worlds.
    for (const std::string& line : w.trace.lines("audio")) {
      auto j = nlohmann::json::parse(line);
      if (j["op"] == "play") at.push_back(j["t"].get<double>());
    }
    return at;
  }
  engine::Run w{PH_TEST_DATA, ""};
};

class FootstepsTest : public ::testing::Test, protected WalkWorld {};

TEST(Footsteps, AWalkSoundsAStepAtOnceThenOnePerStrideAtAnyFrameRate) {
  struct Case {
    float frame, speed, seconds;
  };
  for (Case c : {Case{1.0f / 60, 2.0f, 1.75f}, Case{0.1f, 1.9f, 10.0f}}) {
    SCOPED_TRACE(testing::Message() << c.frame << " s frames");
    WalkWorld run;
    auto& o = run.walker(false);
    run.w.scene->frame(c.frame);
    std::vector<double> at = run.steps(
        c.seconds,
        [&](float dt) {
          o.transform().translate({c.speed * dt, 0, 0});
        },
        c.frame);
    // Two steps are the least that give a gap; the average below divides by size - 1.
    ASSERT_GE(at.size(), 2u);
    // The frame before the walk ends at one frame's time, so the first moving frame ends at two.
    EXPECT_NEAR(at.front(), 2 * c.frame, 1e-4);
    EXPECT_NEAR(at.size(), c.speed * c.seconds, 1.0);
    // At 1.9 m/s and 0.1 s frames a stride takes 5.26 frames. Dropping the distance left over
    // after each step would make every gap 6 frames, 0.6 s, well outside 0.526 ± 0.02.
    EXPECT_NEAR((at.back() - at.front()) / static_cast<double>(at.size() - 1), 1.0 / c.speed, 0.02);
  }
}

TEST(Footsteps, NoStepsWithoutAWalk) {
  struct Case {
    const char* what;
    float timeScale;
    std::function<void(engine::Object&, float)> move;
  };
  const std::vector<Case> cases = {
      {"standing", 1, [](engine::Object&, float) {}},
      {"turning on the spot", 1, [](engine::Object& o, float dt) { o.transform().rotateWorld(engine::kUp, 90 * dt); }},
      {"swaying slower than a walk", 1,
       [](engine::Object& o, float dt) {
         // A walk sounds its first step at once, so an unfilled stride cannot explain the silence
         // here; the low speed must.
         o.transform().translate({0.05f * dt, 0, 0});
       }},
      {"only rising", 1,
       [](engine::Object& o, float dt) {
         o.transform().translate({0, 2 * dt, 0});
       }},
      {"teleported", 1,
       [](engine::Object& o, float) {
         // The jump repeats every frame, which amounts to 300 m/s.
         o.transform().translate({5, 0, 0});
       }},
      {"walking while the game is paused", 0,
       [](engine::Object& o, float dt) {
         o.transform().translate({2 * dt, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkWorld run;
    // Only the scene's clock is stopped: steps() still hands the mover the full frame time, so the
    // object really moves while paused.
    run.w.scene->clock().setTimeScale(c.timeScale);
    auto& o = run.walker(false);
    run.w.scene->frame(kFrame);
    EXPECT_TRUE(run.steps(1.0f, [&](float dt) { c.move(o, dt); }).empty());
  }
}

TEST_F(FootstepsTest, AControllerStepsOnlyOnTheGround) {
  floor();
  auto& o = walker(true);
  auto& feet = o.get<engine::CharacterController>();
  w.scene->frame(kFrame);
  // Off the floor's edge at x = 50 after 1 s at 2 m/s, then falling.
  o.transform().setPosition({48, 0, 0});
  std::vector<double> at = steps(2.0f, [&](float dt) { feet.move({2 * dt, -0.5f * dt, 0}); });
  ASSERT_FALSE(at.empty());
  // The edge is reached after 1 s, and the 0.3 radius needs another 0.15 s to clear it. The last
  // step must therefore lie at least 0.75 s before the end of the 2 s.
  EXPECT_LT(at.back(), w.scene->clock().time() - 0.75);
  EXPECT_FALSE(feet.isGrounded());
}

}  // namespace
