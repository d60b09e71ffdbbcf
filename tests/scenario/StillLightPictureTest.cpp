// The living room as the window build draws it with the light baked into
// its still geometry: the bake is taken, and the floor darkens where it
// meets the wall and under the curtain, as the old way's light does not.
#include <gtest/gtest.h>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

// The mean brightness (r + g + b) of a strip of the picture, in 1280 x 720
// coordinates.
float brightness(const engine::Bitmap& b, int x0, int x1, int y0, int y1) {
  float sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const glm::u8vec4 p = b.pixel(x * b.width / 1280, y * b.height / 720);
      sum += float(p.r) + float(p.g) + float(p.b);
    }
  return sum / float(n);
}

TEST(StillLightPicture, TheFloorDarkensAtTheFootOfTheWall) {
  Outcome r = runScenario("still-light-picture.json", "--ads none", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.events("script", {{"status", "ran"}}).size(), r.events("script").size());
  for (const auto& e : r.events("log")) EXPECT_FALSE(e["msg"].get<std::string>().starts_with("light bake")) << e;
  const engine::Bitmap room = engine::loadBitmap(r.dir + "/room.png");
  // Looking east from the living room's middle: the floor by the far wall,
  // by the foot of the curtain on it, and a metre nearer, all lit by the
  // room's lamp. Lit the old way the strips keep 0.84 and 0.91 of the
  // nearer floor's light; baked, about 0.71 and 0.74.
  const float open = brightness(room, 380, 600, 640, 652);
  const float foot = brightness(room, 380, 600, 556, 566), curtain = brightness(room, 620, 720, 580, 610);
  EXPECT_LT(foot, 0.78f * open) << "foot " << foot << ", open " << open;
  EXPECT_LT(curtain, 0.82f * open) << "curtain " << curtain << ", open " << open;
  // In its corner the floor is dim, never black.
  EXPECT_GT(foot, 0.4f * open);
}

}  // namespace
