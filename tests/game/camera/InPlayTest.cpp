// The camera of the game's own gameplay scene, worked by fingers on its HUD
// as a player works it: the camera button's tap, hold and release, and the
// pinch on the look area that zooms.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Run.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/GameWorld.h"
#include "game/camera/CameraControl.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kThumb = 1, kFingerA = 2, kFingerB = 3;

class CameraInPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    testworld::prepareGame(w);
    scene().loadNow(2);
    seconds(0.5);
    engine::Component* gp = scene().find("GameController")->componentByType("GPController");
    scene().callOperation(*gp, "PlayButton");
    scene().findPath("HudCanvas/Briefing")->setActive(false);
    // The controls come up once her morning greeting is over.
    for (int i = 0; i < 30 * 60 && !scene().find("CameraBt"); ++i) seconds(kFrame);
    ASSERT_TRUE(scene().find("CameraBt")) << "the camera button never came up";
    cam = &scene().findPath("CameraPivot/Main Camera")->get<game::CameraControl>();
    // Down the hall, with 18 m of it behind him: room for the whole zoom.
    engine::Object& player = *scene().find("Player");
    player.transform().setPosition({8.5f, 0, 0});
    for (auto& c : player.components()) c->teleported();
    seconds(0.5);
  }

  engine::Scene& scene() { return *w.scene; }
  void seconds(double s) { w.run(s, kFrame); }
  engine::Vec2 centre(const char* name) {
    return scene().find(name)->get<engine::RectTransform>().screenRect().center();
  }
  void finger(int id, engine::Vec2 at, bool down) { scene().service<engine::Ui>().queuePointer(id, at, down); }
  void tapCamera() {
    finger(kThumb, centre("CameraBt"), true);
    seconds(kFrame);
    finger(kThumb, centre("CameraBt"), false);
    seconds(kFrame);
  }
  // Where the camera stands around the player, as a heading in degrees.
  float heading() {
    engine::Vec3 d = cam->transform().position() - scene().find("Player")->transform().position();
    return std::atan2(d.x, d.z) * 57.29578f;
  }
  std::vector<std::string> modes() {
    std::vector<std::string> out;
    for (const auto& line : w.trace.lines("camera")) {
      auto e = nlohmann::json::parse(line);
      if (!e.contains("dist")) out.push_back(e["mode"]);
    }
    return out;
  }

  engine::Run w{PH_SOURCE_CONTENT, ""};
  game::CameraControl* cam = nullptr;
};

TEST_F(CameraInPlay, ATapShowsThirdPersonAndASecondTapReturns) {
  ASSERT_FALSE(cam->thirdPersonActive);
  tapCamera();
  seconds(1.5);
  EXPECT_TRUE(cam->thirdPersonActive && cam->tpState);
  EXPECT_GT(cam->currentDistance + cam->smoothedDistance, 1.0f) << "the view pulled back behind the player";
  tapCamera();
  seconds(2);
  EXPECT_FALSE(cam->thirdPersonActive || cam->tpState);
  EXPECT_EQ(modes(), (std::vector<std::string>{"third", "first"}));
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

TEST_F(CameraInPlay, HoldingTheButtonWhileDraggingTheViewOrbitsAndItsReleaseStaysInThirdPerson) {
  tapCamera();
  seconds(2);
  float before = heading();
  finger(kThumb, centre("CameraBt"), true);
  seconds(0.3);
  engine::Vec2 at{800, 330};
  finger(kFingerA, at, true);
  for (int i = 0; i < 60; ++i) {
    at.x += i % 2 ? 8.0f : -4.0f;  // a drag to the right, as a thumb makes it
    scene().service<engine::Ui>().queuePointerMove(kFingerA, at);
    seconds(kFrame);
  }
  EXPECT_TRUE(cam->rotating);
  float turned = std::abs(std::remainder(heading() - before, 360.0f));
  EXPECT_GT(turned, 20.0f) << "the camera went round the player";
  finger(kFingerA, at, false);
  finger(kThumb, centre("CameraBt"), false);
  seconds(1);
  EXPECT_FALSE(cam->rotating);
  EXPECT_TRUE(cam->thirdPersonActive && !cam->tpSwitching) << "a long hold is no tap";
}

TEST_F(CameraInPlay, APinchWhileTheButtonIsHeldZoomsWithinMinAndMax) {
  tapCamera();
  seconds(2);
  finger(kThumb, centre("CameraBt"), true);
  seconds(0.3);
  float nearest = 100, farthest = 0;
  // Spread wide three times (in), then close four times (out): each pinch
  // moves a finger 510 px, 2.55 units of zoom.
  for (int pinch = 0; pinch < 7; ++pinch) {
    bool spread = pinch < 3;
    engine::Vec2 a{700, 330}, b{spread ? 760.0f : 1270.0f, 330};
    finger(kFingerA, a, true);
    finger(kFingerB, b, true);
    for (int i = 0; i < 30; ++i) {
      b.x += spread ? 17.0f : -17.0f;
      scene().service<engine::Ui>().queuePointerMove(kFingerB, b);
      seconds(kFrame);
      nearest = std::min(nearest, cam->zoomDistance);
      farthest = std::max(farthest, cam->zoomDistance);
    }
    finger(kFingerA, a, false);
    finger(kFingerB, b, false);
    seconds(kFrame);
    if (pinch == 2) {
      EXPECT_FLOAT_EQ(cam->zoomDistance, cam->minZoom) << "spread all the way in";
    }
  }
  EXPECT_FLOAT_EQ(cam->zoomDistance, cam->maxZoom) << "closed all the way out";
  EXPECT_GE(nearest, cam->minZoom);
  EXPECT_LE(farthest, cam->maxZoom);
}

}  // namespace
