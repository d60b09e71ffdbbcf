// The steps arc in a small world: a camera, the teacher walking on the spot
// and, for some places, a wall between them. It points where her steps come
// from, relative to where the camera looks, brighter as she is nearer, and
// only while she walks within hearing and out of the player's view.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Camera.h"
#include "engine/Run.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameWorld.h"
#include "game/ui/StepsArc.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Place {
  const char* what;
  float cameraYaw;  // degrees, clockwise from +z
  float bearing;    // where she is from the camera, the same way
  float distance;   // metres
  bool wall;        // a wall halfway between
  bool walking;
  bool shown;
  float dir;  // expected, when shown
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.what; }

class StepsArcTest : public ::testing::TestWithParam<Place> {
 protected:
  StepsArcTest() {
    testworld::prepareGame(w);
    w.store.setInt("StepsArc", 1);
  }

  game::StepsArc& build(const Place& p) {
    engine::Scene& s = *w.scene;
    engine::Object& eye = s.createObject("Eye");
    eye.transform().setPosition({0, 1.6f, 0});
    eye.transform().setRotation(engine::Quat(glm::radians(engine::Vec3(0, p.cameraYaw, 0))));
    eye.addComponent<engine::Camera>().fieldOfView = 60;
    teacher = &s.createObject("Teacher");
    float b = glm::radians(p.bearing);
    away = engine::Vec3(std::sin(b), 0, std::cos(b));
    teacher->transform().setPosition(away * p.distance);
    if (p.wall) {
      engine::Object& wall = s.createObject("Wall");
      wall.transform().setPosition(away * (p.distance / 2) + engine::Vec3(0, 1.5f, 0));
      wall.transform().setRotation(engine::Quat(glm::radians(engine::Vec3(0, p.bearing, 0))));
      wall.addComponent<engine::BoxCollider>().size = {6, 3, 0.2f};
    }
    engine::Object& canvas = s.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::Object& arcObject = s.createObject("Arc", &canvas);
    arcObject.addComponent<engine::RectTransform>().sizeDelta = {90, 90};
    auto& arc = arcObject.addComponent<engine::Image>();
    auto& cue = s.createObject("Cue").addComponent<game::StepsArc>();
    cue.teacher = teacher;
    cue.view = &eye.get<engine::Camera>();
    cue.arc = &arc;
    cue.blockMask = 1;  // the wall's layer
    return cue;
  }

  // She walks to and fro along the line from the camera, or stands.
  void run(bool walking, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (walking) teacher->transform().translate(away * (i % 2 ? 0.02f : -0.02f));
      w.scene->frame(kFrame);
    }
  }

  engine::Run w{PH_SOURCE_CONTENT, ""};
  engine::Object* teacher = nullptr;
  engine::Vec3 away{0};
};

TEST_P(StepsArcTest, PointsToHerStepsOnlyWhileTheyAreHeardAndSheIsUnseen) {
  const Place& p = GetParam();
  game::StepsArc& cue = build(p);
  run(p.walking, 20);
  ASSERT_EQ(cue.level() > 0, p.shown);
  EXPECT_EQ(cue.arc->object().activeSelf(), p.shown);
  if (!p.shown) return;
  float off = std::fabs(std::remainder(cue.dir() - p.dir, 360.0f));
  EXPECT_LT(off, 2.0f) << "dir " << cue.dir();
  EXPECT_NEAR(cue.level(), 1 - p.distance / cue.range, 0.02f);
  // The glow sits on the side it points to: right of the middle for a dir
  // towards the right, above it for one ahead.
  engine::Vec2 at = cue.arc->object().get<engine::RectTransform>().anchoredPosition;
  float right = std::sin(glm::radians(p.dir)), ahead = std::cos(glm::radians(p.dir));
  if (std::fabs(right) > 0.1f) {
    EXPECT_EQ(at.x > 0, right > 0) << at.x;
  }
  if (std::fabs(ahead) > 0.1f) {
    EXPECT_EQ(at.y<0, ahead> 0) << at.y;  // y runs down the screen
  }
}

INSTANTIATE_TEST_SUITE_P(Places, StepsArcTest,
                         ::testing::Values(Place{"behind", 0, 180, 4, false, true, true, 180},
                                           Place{"to the right", 0, 90, 6, false, true, true, 90},
                                           Place{"to the left of a camera turned right", 90, 0, 2, false, true, true,
                                                 270},
                                           Place{"behind and to the left", 0, 225, 3, false, true, true, 225},
                                           Place{"ahead behind a wall", 0, 0, 4, true, true, true, 0},
                                           Place{"ahead in plain view", 0, 0, 4, false, true, false, 0},
                                           Place{"behind beyond hearing", 0, 180, 9, false, true, false, 0},
                                           Place{"behind standing still", 0, 180, 4, false, false, false, 0}),
                         [](const auto& info) {
                           std::string n;
                           for (const char* c = info.param.what; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

TEST(StepsArcSetting, OffShowsNothing) {
  engine::Run w{PH_SOURCE_CONTENT, ""};
  testworld::prepareGame(w);
  w.store.setInt("StepsArc", 0);
  engine::Scene& s = *w.scene;
  engine::Object& eye = s.createObject("Eye");
  eye.addComponent<engine::Camera>();
  engine::Object& her = s.createObject("Teacher");
  her.transform().setPosition({0, 0, -3});
  engine::Object& arcObject = s.createObject("Arc");
  arcObject.addComponent<engine::RectTransform>();
  auto& cue = s.createObject("Cue").addComponent<game::StepsArc>();
  cue.teacher = &her;
  cue.view = &eye.get<engine::Camera>();
  cue.arc = &arcObject.addComponent<engine::Image>();
  for (int i = 0; i < 20; ++i) {
    her.transform().translate({i % 2 ? 0.02f : -0.02f, 0, 0});
    s.frame(kFrame);
  }
  EXPECT_EQ(cue.level(), 0.0f);
}

}  // namespace
