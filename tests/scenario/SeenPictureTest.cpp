// Being seen reads in the main view: a player looking straight at her
// when she sees him finds the red "!" over her head and her faint sight
// line running from her eyes to him. Pictures are 1280 x 720, read by colour.
#include <gtest/gtest.h>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

template <class Test> int count(const engine::Bitmap& b, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(b.pixel(x, y)) ? 1 : 0;
  return n;
}

TEST(SeenPicture, TheMainViewShowsTheMarkOverHerAndHerSightLine) {
  // Face to face down the hallway, 4 m apart, after the level's opening view.
  Outcome r = runScenario("seen-face-to-face.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.events("script", {{"status", "ran"}}).size(), r.events("script").size());
  ASSERT_EQ(r.events("seen", {{"by", "ray"}}).size(), 1u);
  const engine::Bitmap b = engine::loadBitmap(r.dir + "/seen.png");
  // The mark's pure red, brighter than her cap's fabric, just above the cap
  // (below the objective's strip), in the middle of the view, not in the
  // corner view at the right.
  const int mark = count(b, 560, 246, 720, 292, [](glm::u8vec4 p) { return p.r > 225 && p.g < 50 && p.b < 50; });
  EXPECT_GT(mark, 150) << "the \"!\" over her head";
  // The line's faint red over the hallway's wooden floor, between her feet
  // and the bottom edge's cue.
  const int line = count(b, 560, 590, 720, 670,
                         [](glm::u8vec4 p) { return p.r > 180 && p.g * 100 < p.r * 45 && p.b * 100 < p.r * 40; });
  EXPECT_GT(line, 800) << "her sight line on the floor";
}

}  // namespace
