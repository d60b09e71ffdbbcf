#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {
namespace {

// Runs `seconds` seconds of 60 frames each under auto, the frame time at
// each scale given by `cost`; the scale after each second.
std::vector<float> run(RenderScale& r, int seconds, const std::function<float(float)>& cost) {
  std::vector<float> scales;
  for (int s = 0; s < seconds; ++s) {
    const float ms = cost(r.scale());
    for (int f = 0; f < 60; ++f) r.frame(ms);
    scales.push_back(r.scale());
  }
  return scales;
}

// Pixels cost by their count; a fixed part does not shrink with them.
std::function<float(float)> pixels(float fixedMs, float fullMs) {
  return [=](float scale) { return fixedMs + fullMs * scale * scale; };
}

TEST(RenderScale, HighAndLowAreFixedAndAStoredValueOutOfRangeIsAuto) {
  RenderScale r;
  r.setQuality(RenderScale::Quality::High);
  run(r, 5, pixels(0, 40));
  EXPECT_EQ(r.scale(), 1.0f);
  r.setQuality(RenderScale::Quality::Low);
  EXPECT_EQ(r.scale(), 0.5f);
  for (int stored : {0, 3, -1}) EXPECT_EQ(RenderScale::qualityOf(stored), RenderScale::Quality::Auto) << stored;
  EXPECT_EQ(RenderScale::qualityOf(1), RenderScale::Quality::High);
  EXPECT_EQ(RenderScale::qualityOf(2), RenderScale::Quality::Low);
}

TEST(RenderScale, AutoStepsDownUntilTheFrameFitsAndHoldsThere) {
  RenderScale r;
  // 24 ms at full scale, 20.25 at 0.875, 17 at 0.75, 14.25 at 0.625.
  const std::vector<float> scales = run(r, 10, pixels(8, 16));
  EXPECT_EQ(scales[0], 0.875f);
  EXPECT_EQ(scales[1], 0.75f);
  EXPECT_EQ(scales[2], 0.625f);
  for (std::size_t s = 3; s < scales.size(); ++s) EXPECT_EQ(scales[s], 0.625f) << "second " << s;
}

TEST(RenderScale, AutoClimbsBackWhenTheSceneGetsCheaper) {
  RenderScale r;
  run(r, 4, pixels(8, 16));
  ASSERT_EQ(r.scale(), 0.625f);
  // Half the cost: full scale would take 12 ms, which fits with room.
  const std::vector<float> scales = run(r, 6, pixels(4, 8));
  EXPECT_EQ(scales.back(), 1.0f);
  // Never up and down again in a steady scene.
  for (std::size_t s = 1; s < scales.size(); ++s) EXPECT_GE(scales[s], scales[s - 1]);
}

TEST(RenderScale, AStepThatGainsNothingIsTakenBack) {
  RenderScale r;
  // A driver whose upscale costs what the pixels saved: 20 ms whatever the scale.
  const std::vector<float> scales = run(r, 8, [](float scale) { return scale < 1 ? 20.5f : 20.0f; });
  EXPECT_EQ(scales[0], 0.875f);
  EXPECT_EQ(scales[1], 1.0f);
  for (std::size_t s = 2; s < scales.size(); ++s) EXPECT_EQ(scales[s], 1.0f) << "second " << s;
}

// Where the step truly gains nothing, retrying it costs one second in
// eleven; where the first judgement was one busy second, the retry finds
// the gain and keeps it.
TEST(RenderScale, AStepTakenBackIsTriedAgainAfterAWhile) {
  RenderScale flat;
  const std::vector<float> scales = run(flat, 33, [](float scale) { return scale < 1 ? 20.5f : 20.0f; });
  EXPECT_EQ(std::count(scales.begin(), scales.end(), 1.0f), 30) << "down one second in eleven";

  // The first second at 0.875 happened to be as slow as full scale.
  RenderScale busy;
  int slowFrames = 42;  // 1008 ms: just the one judgement
  bool takenBack = false;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const float scale = busy.scale();
    float ms = pixels(8, 16)(scale);
    if (scale < 1 && slowFrames > 0) {
      --slowFrames;
      ms = 24.0f;
    }
    takenBack = takenBack || (slowFrames == 0 && scale == 1.0f);
    busy.frame(ms);
  }
  EXPECT_TRUE(takenBack) << "taken back at first";
  EXPECT_EQ(busy.scale(), 0.625f) << "then found the gain";
}

// The corner view may skip frames only under auto and only while the frame
// is short of time: over the budget, or at a scale stepped down for it.
TEST(RenderScale, TightOnlyUnderAutoWhileShortOfTime) {
  struct Case {
    RenderScale::Quality quality;
    float frameMs;
    bool tight;
  };
  const Case cases[] = {
      {RenderScale::Quality::Auto, 30, true},
      {RenderScale::Quality::Auto, 10, false},
      {RenderScale::Quality::High, 30, false},
      {RenderScale::Quality::Low, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameMs);
    RenderScale r;
    r.setQuality(c.quality);
    EXPECT_FALSE(r.tight()) << "nothing measured yet";
    run(r, 1, [&](float) { return c.frameMs; });
    EXPECT_EQ(r.tight(), c.tight);
  }
  // Down a step for a slow scene, then fitting there: still tight, since
  // full scale would not fit.
  RenderScale r;
  run(r, 6, pixels(8, 16));
  ASSERT_LT(r.scale(), 1.0f);
  EXPECT_TRUE(r.tight());
  // Back at full scale with room: not tight.
  run(r, 12, pixels(2, 4));
  ASSERT_EQ(r.scale(), 1.0f);
  EXPECT_FALSE(r.tight());
}

}  // namespace
}  // namespace engine
