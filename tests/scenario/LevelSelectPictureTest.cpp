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

// The red "LOCKED" pill under the card's lock, x 175 + 300 per card.
int lockedPixels(const engine::Bitmap& b, int card) {
  int n = 0;
  for (int y = 418; y < 448; ++y)
    for (int x = 100 + 300 * card; x < 250 + 300 * card; ++x) {
      glm::u8vec4 p = b.pixel(x * b.width / 1280, y * b.height / 720);
      n += p.r > 150 && p.g < 60 && p.b < 60;
    }
  return n;
}

TEST(LevelSelectPicture, ATapOnALockedCardFlashesLocked) {
  Outcome r = runScenario("level-select-locked-tap.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  engine::Bitmap shot = engine::loadBitmap(r.dir + "/locked.png");
  EXPECT_GT(lockedPixels(shot, 2), 1500) << "the tapped card says LOCKED";
  EXPECT_TRUE(lockShown(shot, 2));
  for (int card : {1, 3}) EXPECT_LT(lockedPixels(shot, card), 50) << "level " << card + 1 << " was not tapped";
}

}  // namespace
