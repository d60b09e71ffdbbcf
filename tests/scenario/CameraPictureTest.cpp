// Third person with a wall close behind the player, as the window build
// draws it: the camera comes in front of the wall instead of passing it, so
// every picture shows the player in his room and never the far side.
#include <gtest/gtest.h>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

// Pixels of the player's teal shirt in the middle of the picture (left of
// the teacher's corner view), in 1280x720 terms.
int shirtPixels(const engine::Bitmap& b) {
  int n = 0;
  for (int y = 150; y < 700; y += 2)
    for (int x = 300; x < 930; x += 2) {
      glm::u8vec4 p = b.pixel(x * b.width / 1280, y * b.height / 720);
      n += p.g - p.r > 70 && p.b - p.r > 60;
    }
  return n;
}

TEST(CameraPicture, AWallBehindThePlayerStopsTheThirdPersonView) {
  Outcome r = runScenario("camera-wall-pictures.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.events("error").empty()) << r.events("error")[0];
  ASSERT_FALSE(r.events("camera", {{"mode", "third"}}).empty());
  for (const char* name : {"wall-pulling-back.png", "wall-behind.png", "wall-settled.png"}) {
    SCOPED_TRACE(name);
    engine::Bitmap shot = engine::loadBitmap(r.dir + "/" + name);
    ASSERT_GT(shot.width, 0);
    EXPECT_GT(shirtPixels(shot), 150) << "the player stands in view, on this side of the wall";
  }
}

}  // namespace
