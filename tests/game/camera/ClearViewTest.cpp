#include <gtest/gtest.h>

#include "game/camera/ClearView.h"
#include "kit/KitFixture.h"

namespace kit::test {
namespace {

constexpr int kWalls = 11;

// A view 3 units in front of a character at the origin, looking back at
// its eye point (1.6 up).
class ClearViewTest : public KitWorld {
 protected:
  engine::Object& view() {
    engine::Object& body = scene.createObject("Body");
    engine::Object& cam = scene.createObject("View", &body);
    cam.transform().setLocalPosition({0, 1.6f, 3});
    cam.addComponent<game::ClearView>().blockMask = 1 << kWalls;
    return cam;
  }
  engine::Object& wallAt(float z, int layer) {
    engine::Object& wall = box("Wall", {0, 1.5f, z + 0.1f}, {6, 3, 0.2f});
    wall.setLayer(layer);
    return wall;
  }
};

TEST_F(ClearViewTest, AWallOnABlockingLayerBringsTheViewInFrontOfIt) {
  struct Case {
    const char* name;
    float wallZ;  // near face of the wall
    int layer;
    float expectZ;
  };
  const Case cases[] = {
      {"no wall in reach", 5, kWalls, 3},
      {"a wall between", 2, kWalls, 2 - 0.2f},
      {"a wall on a layer that does not block", 2, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object& cam = view();
    engine::Object& wall = wallAt(c.wallZ, c.layer);
    frames(2);
    EXPECT_NEAR(cam.transform().position().z, c.expectZ, 0.02f);
    EXPECT_NEAR(cam.transform().position().y, 1.6f, 1e-3f);
    // Gone again: the view goes back where the scene put it.
    wall.setActive(false);
    frames(2);
    EXPECT_NEAR(cam.transform().position().z, 3, 1e-3f);
    scene.destroy(*cam.parent());
    scene.destroy(wall);
    frames(1);
  }
}

TEST_F(ClearViewTest, TheViewFollowsItsParentRoundTheWall) {
  engine::Object& cam = view();
  wallAt(2, kWalls);
  frames(2);
  // Turned away from the wall, nothing stands in the way.
  cam.parent()->transform().setEulerAngles({0, 180, 0});
  frames(1);
  EXPECT_NEAR(cam.transform().position().z, -3, 1e-3f);
}

}  // namespace
}  // namespace kit::test
