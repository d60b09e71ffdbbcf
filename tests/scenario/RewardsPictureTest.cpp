// The rewards as the window build draws them: the stars filled on the
// completion panel and on the level cards, the map of a caught run, a
// bought outfit on the player in third person, and the view from inside a
// hiding place. Pictures are 1280 x 720 and
// read by colour at the places the HUD's layout puts things.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

engine::Bitmap shot(const Outcome& r, const char* name) { return engine::loadBitmap(r.dir + "/" + name); }

// The earned star's gold, against the grey of an empty slot.
bool gold(glm::u8vec4 p) { return p.r > 190 && p.g > 130 && p.r - p.b > 80; }
bool grey(glm::u8vec4 p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 30; }

// How many of the stars centred at `xs` on row `y` are gold (a star's
// middle is solid, so its centre pixel tells).
int goldStars(const engine::Bitmap& b, std::initializer_list<int> xs, int y) {
  int n = 0;
  for (int x : xs) n += gold(b.pixel(x, y)) ? 1 : 0;
  return n;
}

template <class Test> int count(const engine::Bitmap& b, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(b.pixel(x, y)) ? 1 : 0;
  return n;
}

TEST(RewardsPicture, TheCompletionPanelFillsTheStarsOfTheRun) {
  // Won unseen but late: two stars of three.
  Outcome r = runScenario("stars-panel-pictures.json", "--fixed-dt 0.05", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.events("stars", {{"run", 2}}).size(), 1u);
  engine::Bitmap b = shot(r, "complete.png");
  EXPECT_EQ(goldStars(b, {910, 986}, 306), 2);
  EXPECT_TRUE(grey(b.pixel(1062, 306))) << "the third slot stays empty";
}

TEST(RewardsPicture, LevelCardsShowTheirBestStarsAndLockedCardsNone) {
  Outcome r = runScenario("stars-pictures.json", "--ads none", true);
  ASSERT_EQ(r.status, 0) << r.err;
  engine::Bitmap b = shot(r, "cards.png");
  // Cards stand 300 apart from x 190; stored: 2, 1, 3 (locked), none.
  const int best[4] = {2, 1, 0, 0};
  for (int card = 0; card < 4; ++card) {
    int cx = 190 + 300 * card;
    EXPECT_EQ(goldStars(b, {cx - 40, cx, cx + 40}, 318), best[card]) << "card " << card + 1;
  }
}

TEST(RewardsPicture, TheMapDrawsTheHouseAndBothPaths) {
  Outcome r = runScenario("map-pictures.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.events("seen").size(), 1u);
  engine::Bitmap b = shot(r, "map.png");
  // The plan: 560 x 384 around (640, 384).
  const int x0 = 360, y0 = 192, x1 = 920, y1 = 576;
  int walls = count(b, x0, y0, x1, y1, [](glm::u8vec4 p) { return p.r < 70 && p.g < 70 && p.b < 90; });
  int floors = count(b, x0, y0, x1, y1, [](glm::u8vec4 p) { return p.r > 225 && p.g > 215 && p.b > 190; });
  int him = count(b, x0, y0, x1, y1, [](glm::u8vec4 p) { return p.b > 170 && p.r < 90 && p.g > 90 && p.g < 160; });
  int her = count(b, x0, y0, x1, y1, [](glm::u8vec4 p) { return p.r > 190 && p.g < 90 && p.b < 100; });
  EXPECT_GT(walls, 4000) << "the walls";
  EXPECT_GT(floors, 100000) << "the floors";
  EXPECT_GT(him, 300) << "his path";
  EXPECT_GT(her, 500) << "her path, her sight ray and where it met him";
}

TEST(RewardsPicture, ABoughtOutfitShowsOnThePlayerInThirdPerson) {
  // SUNNY: a yellow shirt and blue trousers, no cap.
  Outcome r = runScenario("outfit-pictures.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.events("camera", {{"mode", "third"}}).empty());
  engine::Bitmap b = shot(r, "outfit.png");
  // He stands in the middle of the lower half of the screen.
  int shirt = count(b, 560, 380, 760, 600, [](glm::u8vec4 p) { return p.r > 150 && p.g > 120 && p.b < 80; });
  int teal = count(b, 560, 380, 760, 600, [](glm::u8vec4 p) { return p.g > 140 && p.b > 120 && p.r < 90; });
  EXPECT_GT(shirt, 3000);
  EXPECT_LT(teal, 100) << "not the default shirt";
}

TEST(RewardsPicture, FromInsideTheWardrobeTheRoomShowsDimBetweenItsLouvres) {
  Outcome r = runScenario("hide-picture.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  engine::Bitmap inside = shot(r, "inside.png"), outside = shot(r, "outside.png");
  // The middle of the view, clear of the HUD.
  auto dark = [](glm::u8vec4 p) { return std::max({p.r, p.g, p.b}) < 60; };
  auto lit = [](glm::u8vec4 p) { return std::max({p.r, p.g, p.b}) > 100; };
  const int area = 400 * 300;
  int louvres = count(inside, 440, 260, 840, 560, dark), between = count(inside, 440, 260, 840, 560, lit);
  EXPECT_GT(louvres, area / 3) << "the louvres fill much of the view";
  EXPECT_GT(between, area / 20) << "the room shows between them";
  EXPECT_LT(count(outside, 440, 260, 840, 560, dark), area / 10) << "out again, the view is clear";
}

}  // namespace
