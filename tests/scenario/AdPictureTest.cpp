// The window build draws a shown interstitial as a full-screen test ad with
// a close button, and a tap on that button closes it.
#include <gtest/gtest.h>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

glm::u8vec4 at(const engine::Bitmap& b, int x, int y) { return b.pixel(x * b.width / 1280, y * b.height / 720); }

// The close button stands in the top-right corner: red.
bool closeButtonShown(const engine::Bitmap& b) {
  glm::u8vec4 p = at(b, 1228, 30);
  return p.r > 150 && p.g < 90 && p.b < 90;
}

// The backdrop covers the level select: dark blue-grey everywhere.
bool backdropShown(const engine::Bitmap& b) {
  for (auto [x, y] : {std::pair{100, 650}, {640, 690}, {40, 360}}) {
    glm::u8vec4 p = at(b, x, y);
    if (p.r > 45 || p.g > 45 || p.b > 55) return false;
  }
  return true;
}

TEST(AdPicture, InterstitialOverlayAndItsCloseButton) {
  Outcome r = runScenario("interstitial-picture.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  engine::Bitmap shown = engine::loadBitmap(r.dir + "/ad.png");
  EXPECT_TRUE(closeButtonShown(shown));
  EXPECT_TRUE(backdropShown(shown));
  engine::Bitmap closed = engine::loadBitmap(r.dir + "/closed.png");
  EXPECT_FALSE(closeButtonShown(closed));
  EXPECT_FALSE(backdropShown(closed));
  bool closedEvent = false;
  for (auto& e : r.events("ad")) closedEvent = closedEvent || (e["op"] == "closed" && e["slot"] == "interstitial");
  EXPECT_TRUE(closedEvent);
}

}  // namespace
