// The level-select screen of a fresh install as the window build draws it:
// level 1 open, levels 2–4 behind their locks.
#include <gtest/gtest.h>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

// The lock icons are yellow; their cards' centres, 300 px apart.
bool lockShown(const engine::Bitmap& b, int card) {
  int x = 175 + 300 * card, y = 390;
  glm::u8vec4 p = b.pixel(x * b.width / 1280, y * b.height / 720);
  return p.r > 220 && p.g > 150 && p.g < 215 && p.b < 60;
}

TEST(LevelSelectPicture, FreshInstallOpensOnlyLevelOne) {
  Outcome r = runScenario("level-select-picture.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  engine::Bitmap shot = engine::loadBitmap(r.dir + "/levels.png");
  EXPECT_FALSE(lockShown(shot, 0));
  for (int card = 1; card < 4; ++card) EXPECT_TRUE(lockShown(shot, card)) << "level " << card + 1;
}

}  // namespace
