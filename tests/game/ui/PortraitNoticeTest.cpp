// The menu and the level select of the game's own content held upright: the
// notice to turn the device covers the whole screen and takes the taps, and
// turning back to landscape gives the screen back.
#include <gtest/gtest.h>

#include "adnet/Networks.h"
#include "engine/Run.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/GameWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class PortraitNotice : public ::testing::TestWithParam<int> {
 protected:
  PortraitNotice() {
    testworld::prepareGame(w);
    adnet::installAdNetworks(*w.scene, adnet::AdConfig(true));
  }
  engine::Scene& scene() { return *w.scene; }
  bool noticeShown() { return scene().find("TurnNotice") != nullptr; }

  engine::Run w{PH_SOURCE_CONTENT, ""};
};

TEST_P(PortraitNotice, StandsInForTheScreenWhileItIsTallerThanWide) {
  scene().loadNow(GetParam());
  w.run(1.0, kFrame);
  EXPECT_FALSE(noticeShown()) << "the desktop window is wide";

  for (engine::Vec2 upright : {engine::Vec2{720, 1280}, engine::Vec2{1080, 2520}, engine::Vec2{768, 1024}}) {
    scene().service<engine::Ui>().setScreenSize(upright);
    w.run(kFrame, kFrame);
    ASSERT_TRUE(noticeShown());
    engine::Rect dim = scene().find("TurnDim")->get<engine::RectTransform>().screenRect();
    EXPECT_EQ(dim.min, engine::Vec2(0, 0));
    EXPECT_EQ(dim.max, upright);
    EXPECT_EQ(scene().service<engine::Ui>().hit({upright.x / 2, upright.y * 0.8f}), scene().find("TurnDim"))
        << "it takes the taps";
  }
  scene().service<engine::Ui>().setScreenSize({2520, 1080});
  w.run(kFrame, kFrame);
  EXPECT_FALSE(noticeShown());
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

INSTANTIATE_TEST_SUITE_P(Menus, PortraitNotice, ::testing::Values(0, 1));

}  // namespace
