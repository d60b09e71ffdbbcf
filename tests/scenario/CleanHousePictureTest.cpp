// A prank lasts one level: the living-room TV broken in level 2 of a run
// shows its programme again when the run goes on to level 3, as it does in
// a run that starts at level 3.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

// Where the TV's screen shows in a 1280 x 720 picture from the scripts'
// place by the living room's west wall, looking along the room.
constexpr int kX0 = 866, kY0 = 395, kX1 = 975, kY1 = 550;

// How many pixels of the TV's screen differ clearly between two pictures.
int differingPixels(const engine::Bitmap& a, const engine::Bitmap& b) {
  int n = 0;
  for (int y = kY0; y < kY1; ++y)
    for (int x = kX0; x < kX1; ++x) {
      const glm::ivec4 d = glm::ivec4(a.pixel(x, y)) - glm::ivec4(b.pixel(x, y));
      n += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 60;
    }
  return n;
}

TEST(CleanHousePicture, TheTvBrokenInLevelTwoIsWholeInLevelThree) {
  Outcome after = runScenario("tv-after-level-2.json", "--ads none", true);
  ASSERT_EQ(after.status, 0) << after.err;
  ASSERT_EQ(after.events("active", {{"obj", "CompletePanel"}, {"on", true}}).size(), 1u) << "level 2 won";
  ASSERT_EQ(after.events("script", {{"status", "ran"}}).size(), after.events("script").size());
  ASSERT_EQ(after.events("scene", {{"index", 2}}).size(), 2u) << "level 3 played after level 2";
  // Both runs share the test's folder: the first picture is read before the second run.
  const engine::Bitmap a = engine::loadBitmap(after.dir + "/tv.png");
  Outcome fresh = runScenario("tv-level-3.json", "--ads none", true);
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  ASSERT_EQ(fresh.events("script", {{"status", "ran"}}).size(), fresh.events("script").size());

  const engine::Bitmap b = engine::loadBitmap(fresh.dir + "/tv.png");
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  // A few pixels of noise at its edges are allowed, not a cracked screen.
  EXPECT_LT(differingPixels(a, b), (kX1 - kX0) * (kY1 - kY0) / 500);
}

}  // namespace
