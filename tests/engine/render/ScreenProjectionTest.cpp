#include "engine/render/ScreenProjection.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr glm::vec2 kWindow{800, 600};

CameraView lookingAlongZ() {
  CameraView view;
  view.position = {0, 0, -10};
  view.fieldOfView = 90;
  view.nearClip = 0.5f;
  return view;
}

TEST(ScreenProjection, PlacesPointsWithYDownAndDropsThoseBehind) {
  ScreenProjection screen(lookingAlongZ(), kWindow);
  ASSERT_TRUE(screen.point({0, 0, 0}));
  EXPECT_NEAR(screen.point({0, 0, 0})->x, 400, 1e-3);
  EXPECT_NEAR(screen.point({0, 0, 0})->y, 300, 1e-3);
  // At 10 units with a 90° view the top edge is 10 units up; +x is right.
  EXPECT_NEAR(screen.point({0, 10, 0})->y, 0, 1e-2);
  EXPECT_NEAR(screen.point({5, 0, 0})->x, 400 + 300 * 0.5f, 1e-2);
  EXPECT_FALSE(screen.point({0, 0, -10})) << "at the eye";
  EXPECT_FALSE(screen.point({0, 0, -20})) << "behind";
  EXPECT_NEAR(screen.radius({0, 0, 0}, 1), 30, 1e-3) << "one unit at 10 is 1/20 of the height";
}

TEST(ScreenProjection, ASegmentIsCutAtTheNearPlane) {
  ScreenProjection screen(lookingAlongZ(), kWindow);
  EXPECT_FALSE(screen.segment({0, 0, -30}, {1, 0, -20})) << "all behind";
  auto s = screen.segment({0, -1, -30}, {0, -1, 0});
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->second.y, 330, 1e-2);
  // The cut end lies near the bottom of the view, far below the centre but
  // still a finite point.
  EXPECT_GT(s->first.y, 600);
  EXPECT_LT(s->first.y, 1e4f);
}

TEST(ScreenProjection, UsesTheCameraViewportOfTheWindow) {
  CameraView view = lookingAlongZ();
  view.viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right quarter
  ScreenProjection screen(view, kWindow);
  EXPECT_NEAR(screen.point({0, 0, 0})->x, 600, 1e-3);
  EXPECT_NEAR(screen.point({0, 0, 0})->y, 150, 1e-3);
}

}  // namespace
}  // namespace engine
