/*
 * Shows test ads through the game's ads manager and checks what the player would see: the
 * full-screen view, its close button and countdown, and the banner strips. Each test requests ads,
 * runs past the load latency, shows them and then inspects the views and the recorded events.
 * Full-screen ads are closed through the button's own binding.
 */
#include "game/ads/AdsFixture.h"
#include "adnet/AdScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using adstest::AdsTest;
using adstest::kFrame;
using adstest::kLevels;
using adstest::kMenu;
using game::AdsManager;

namespace {

// Ads as the window shows them: a full-screen ad stays until its close
// button is pressed.
class AdViewTest : public AdsTest {
 protected:
  // The fallback fills each load after 0.5 s and sets no closing time, which is why the tests run
  // 0.6 s before showing and close ads by hand.
  AdViewTest() {
    adnet::AdConfig c(false);
    c.setFallback({1, 0.5f, std::nullopt});
    net->setConfig(c);
    scene().loadNow(kMenu);
    ads = AdsManager::Instance(scene());
  }
  // A failed ASSERT in here leaves just this helper, and the calling test carries on.
  void pressClose() {
    engine::Object* view = net->fullScreenView();
    ASSERT_NE(view, nullptr);
    auto& bt = view->child("AdCloseBt").get<engine::Button>();
    // What the button's binding does when a finger presses it.
    ASSERT_EQ(bt.onClick.size(), 1u);
    scene().callOperation(*bt.onClick[0].object->componentByType(bt.onClick[0].component), bt.onClick[0].op);
    scene().frame(kFrame);
  }
  engine::Rect stripRect(engine::Object* view) {
    return view->child("AdStrip").get<engine::RectTransform>().screenRect();
  }
  // Reads through the view unchecked, so a full-screen ad has to be up.
  std::string countdown() { return net->fullScreenView()->child("AdCountdown").get<engine::Text>().text(); }

  AdsManager* ads = nullptr;
};

TEST_F(AdViewTest, AShownInterstitialCoversTheScreenUntilItsCloseButton) {
  ads->initAdmobInterstitial("unit");
  run(0.6);
  ads->ShowInterstitail();
  engine::Object* view = net->fullScreenView();
  ASSERT_NE(view, nullptr);
  EXPECT_GT(view->get<engine::Canvas>().sortingOrder, 1000);
  EXPECT_EQ(view->child("AdMark").get<engine::Text>().text(), "TEST AD");

  // Neither a requested scene change nor thirty seconds of waiting may replace the view, hence the
  // pointer comparison.
  scene().requestLoad(kLevels);
  run(30);
  ASSERT_EQ(net->fullScreenView(), view);  // nothing closes it but the player
  engine::Vec2 centre = scene().service<engine::Ui>().screenSize() * 0.5f;
  // A touch at the centre has to end at the backdrop and not reach the game's own interface.
  EXPECT_EQ(scene().service<engine::Ui>().hit(centre), &view->child("AdBackdrop"));
  auto closeRect = view->child("AdCloseBt").get<engine::RectTransform>().screenRect();
  // The hit may be a graphic below the button, so the button is looked for upwards from it.
  EXPECT_EQ(scene().service<engine::Ui>().hit(closeRect.center())->getComponentInParent<engine::Button>(),
            &view->child("AdCloseBt").get<engine::Button>());

  pressClose();
  EXPECT_EQ(net->fullScreenView(), nullptr);
  EXPECT_FALSE(scene().service<engine::Ui>().coveredByAd());
  EXPECT_EQ(adEvents("admob", "closed", "interstitial"), 1);
  // A null view does not prove that its object is gone, so the scene is searched for leftovers.
  int left = 0;
  scene().forEachObject([&](engine::Object& o) { left += o.name() == "AdFullScreen"; });
  EXPECT_EQ(left, 0);
}

TEST_F(AdViewTest, ARewardedVideoCountsDownToItsReward) {
  ads->RequestRewardBasedVideo("unit");
  run(0.6);
  ads->ShowRewardBasedVideo();
  EXPECT_EQ(countdown(), "Reward in 5 s");
  // Half a second remains of the five, and the countdown rounds it up to 1.
  run(4.5);
  EXPECT_EQ(countdown(), "Reward in 1 s");
  EXPECT_FALSE(w.store.hasKey("GetReward"));
  run(0.6);
  EXPECT_EQ(countdown(), "Reward earned");
  EXPECT_EQ(w.store.getString("GetReward"), "true");
  // The reward arrives while the ad is still open; closing is a separate event.
  EXPECT_EQ(adEvents("admob", "closed", "rewarded"), 0);
  pressClose();
  EXPECT_EQ(adEvents("admob", "closed", "rewarded"), 1);
}

TEST_F(AdViewTest, ARewardedAdClosedEarlyGrantsNothing) {
  ads->RequestRewardBasedVideo("unit");
  ads->InitLudexadd("game");
  run(0.6);
  ads->ShowRewardBasedVideo();
  run(2.0);
  pressClose();
  EXPECT_EQ(adEvents("admob", "reward", "rewarded"), 0);
  EXPECT_FALSE(w.store.hasKey("GetReward"));

  ads->ShowRewardedLudexADS();
  run(1.0);
  pressClose();
  EXPECT_EQ(logLinesEqual("No award given. Result was :: Skipped"), 1);
}

TEST_F(AdViewTest, BannersAreStripsAtTheirCorners) {
  ads->initAdmobBanner("unit");
  ads->initAdmobBanner2("unit2");
  ads->showBanner();
  ads->showRectBanner();
  EXPECT_EQ(ads->banner()->view(), nullptr);  // shown before its ad is there
  run(0.6);
  engine::Vec2 screen = scene().service<engine::Ui>().screenSize();
  // On a screen 844 wide the standard strip spans x 524 to 844 and y 0 to 50.
  engine::Rect standard = stripRect(ads->banner()->view());
  EXPECT_EQ(standard.max, (engine::Vec2{screen.x, 50}));
  EXPECT_EQ(standard.size(), (engine::Vec2{320, 50}));
  engine::Rect rect = stripRect(ads->rectBanner()->view());
  EXPECT_EQ(rect.min, (engine::Vec2{0, 0}));
  EXPECT_EQ(rect.size(), (engine::Vec2{300, 250}));
  EXPECT_FALSE(scene().service<engine::Ui>().coveredByAd());

  ads->hideBanner();
  EXPECT_EQ(ads->banner()->view(), nullptr);
  EXPECT_NE(ads->rectBanner()->view(), nullptr);
}

}  // namespace
