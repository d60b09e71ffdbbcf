// Frame time, time scale and the clocks the game reads.
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include "engine/Run.h"

using namespace engine;

namespace {

// The cap of 1/3 s applies to the real time before the scale: a frame of 1 s at scale 2 gives 2/3
// s, where capping afterwards would give 1/3. A negative frame time counts as 0.
TEST(Clock, FrameTimeIsCappedAndScaled) {
  struct Case {
    float realDt, scale, dt;
  };
  for (const Case& c : std::vector<Case>{{0.02f, 1, 0.02f},
                                         {0.02f, 0.5f, 0.01f},
                                         {1.0f, 1, 1.0f / 3},
                                         {1.0f, 2, 2.0f / 3},
                                         {0.02f, 0, 0},
                                         {-1.0f, 1, 0}}) {
    Clock clock;
    clock.setTimeScale(c.scale);
    clock.advance(c.realDt);
    EXPECT_FLOAT_EQ(clock.deltaTime(), c.dt) << c.realDt << " at scale " << c.scale;
    EXPECT_DOUBLE_EQ(clock.time(), c.dt);
    // Real time is not capped: the frame of 1 s adds a full second here while deltaTime is only
    // 1/3.
    EXPECT_DOUBLE_EQ(clock.realtime(), std::max(0.0f, c.realDt));
  }
  Clock clock;
  // A negative scale becomes 0, so game time cannot run backwards.
  clock.setTimeScale(-3);
  EXPECT_EQ(clock.timeScale(), 0.0f);
}

TEST(Clock, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Clock clock;
  clock.advance(0.25f);
  clock.setTimeScale(0);
  for (int i = 0; i < 10; ++i) clock.advance(0.1f);
  EXPECT_DOUBLE_EQ(clock.time(), 0.25);
  // 0.25 + 10 * 0.1 = 1.25, with a tolerance because 0.1f is not exact and its error adds up over
  // ten frames.
  EXPECT_NEAR(clock.realtime(), 1.25, 1e-6);
  // Frozen frames count as well: one before the freeze and ten during it.
  EXPECT_EQ(clock.frameCount(), 11);
  EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 0.1f);
  // The running average follows frame time down.
  EXPECT_LT(clock.smoothDeltaTime(), 0.25f * 0.35f);
}

TEST(Clock, TimeScaleChangesAreTraced) {
  engine::Run w(PH_TEST_DATA, "");
  w.trace.captureLines(true);
  Clock& clock = w.scene->clock();
  clock.setTimeScale(0);
  // Sets the value it already has. Only changes are traced, so two lines are expected and not
  // three.
  clock.setTimeScale(0);
  clock.setTimeScale(1);
  auto lines = w.trace.lines("timescale");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"value\":0"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"value\":1"), std::string::npos) << lines[1];
}

TEST(Clock, InsideAPhysicsStepFrameTimeIsTheFixedStep) {
  engine::Run w(PH_TEST_DATA, "");
  struct Steps : Component {
    std::vector<float> seen;
    float inUpdate = 0;
    void fixedUpdate() override { seen.push_back(clock().deltaTime()); }
    void update() override { inUpdate = clock().deltaTime(); }
  };
  Steps& s = w.scene->createObject("Steps").addComponent<Steps>();
  w.scene->frame(1.0f / 60);  // start; 1/60 s accumulates, no step yet
  w.scene->frame(0.1f);       // 0.1 + 1/60 s: five steps
  EXPECT_EQ(s.seen, std::vector<float>(5, Clock::kFixedDeltaTime));
  // Once the physics steps are done, deltaTime is the length of the whole frame again.
  EXPECT_FLOAT_EQ(s.inUpdate, 0.1f);
}

}  // namespace
