/*
 * Drives the ad service directly and checks how a request for an interstitial waits for a load,
 * how ludex is preferred when ready, and how the service outlives scene changes. It also covers
 * absent services and slots, and clicks made while an ad covers the screen. Many tests start from
 * a menu whose interstitial found no ad: the trace is then empty, so counts start at zero. Time
 * moves only through run and frame, and the durations are chosen just before or just after the 1 s
 * fill and 2 s close of the slots.
 */
#include "AdsFixture.h"

using adstest::AdsTest;
using adstest::kFrame;
using adstest::kLevels;
using adstest::kMenu;
using game::AdsManager;

namespace {

// The request finds nothing loaded, so it starts a load and sets showAdmobInsterstitial; the
// completed load sees the flag, opens the ad and clears it.
TEST_F(AdsTest, PendingInterstitialIsShownByTheNextLoadEvenAfterASceneChange) {
  AdsManager& ads = menuWithEmptyInterstitial();
  ads.ShowInterstitail();
  EXPECT_TRUE(ads.showAdmobInsterstitial);
  EXPECT_EQ(adEvents("admob", "load", "interstitial"), 1);

  scene().requestLoad(kLevels);
  scene().frame(kFrame);
  ASSERT_EQ(scene().sceneName(), "levels");
  // The player paused meanwhile: the network's load still completes.
  scene().clock().setTimeScale(0);
  // One frame and 0.8 s make about 0.82 s since the request, still short of the 1 s latency.
  run(0.8);
  EXPECT_EQ(adEvents("admob", "opened", "interstitial"), 0);
  EXPECT_FALSE(scene().service<engine::Ui>().coveredByAd());

  // Now about 1.12 s have passed, so the load has completed although the time scale is 0.
  run(0.3);
  EXPECT_EQ(AdsManager::Instance(scene()), &ads);
  EXPECT_EQ(adEvents("admob", "opened", "interstitial"), 1);
  EXPECT_FALSE(ads.showAdmobInsterstitial);
  // Showing uses up the loaded ad, so the slot is empty again.
  EXPECT_FALSE(ads.interstitial()->isLoaded());
  EXPECT_TRUE(scene().service<engine::Ui>().coveredByAd());
}

// Both loads complete within the 1.1 s. The first completion finds the flag set, shows and clears
// it; the second finds it cleared and merely leaves its ad loaded.
TEST_F(AdsTest, AskingTwiceWhileNothingIsLoadedLoadsTwiceAndShowsOnce) {
  AdsManager& ads = menuWithEmptyInterstitial();
  ads.ShowInterstitail();
  ads.ShowInterstitail();
  EXPECT_EQ(adEvents("admob", "load", "interstitial"), 2);

  run(1.1);
  EXPECT_EQ(adEvents("admob", "loaded", "interstitial"), 2);
  EXPECT_EQ(adEvents("admob", "opened", "interstitial"), 1);
  EXPECT_FALSE(ads.showAdmobInsterstitial);
  // The second ad waits for the next request.
  EXPECT_TRUE(ads.interstitial()->isLoaded());
}

TEST_F(AdsTest, ALoadedInterstitialIsShownAtOnceAndReloadedAfterItCloses) {
  AdsManager& ads = menuWithEmptyInterstitial();
  // Loading the slot directly leaves the flag unset, so the ad is kept instead of being opened on
  // arrival.
  ads.interstitial()->load();
  run(1.1);
  ASSERT_TRUE(ads.interstitial()->isLoaded());

  ads.ShowInterstitail();
  EXPECT_EQ(adEvents("admob", "opened", "interstitial"), 1);
  EXPECT_FALSE(ads.showAdmobInsterstitial);
  run(2.1);
  EXPECT_EQ(adEvents("admob", "closed", "interstitial"), 1);
  EXPECT_EQ(logLinesContaining("interstitial closed."), 1);
  // One load is the direct call above, the other follows the close at 2 s.
  EXPECT_EQ(adEvents("admob", "load", "interstitial"), 2);
}

// One row of the choice between networks: the fill given to ludex, the calls expected on each
// network, and whether a request is still waiting afterwards.
struct LudexCase {
  float ludexFill;
  int ludexShows, admobLoads;
  bool flagAfter;
};

class LudexAdmobTest : public AdsTest, public ::testing::WithParamInterface<LudexCase> {};

TEST_P(LudexAdmobTest, ShowsLudexWhenReadyElseAsksForAnInterstitial) {
  const LudexCase& c = GetParam();
  // The fill is set before InitLudexadd so that it already applies there; the 0.6 s run after it
  // outlasts this 0.5 s latency.
  setSlot("ludex", "default", c.ludexFill, 0.5f);
  AdsManager& ads = menuWithEmptyInterstitial();
  ads.InitLudexadd("ludex-game");
  run(0.6);
  w.trace.clearLines();

  ads.showLudexAdmob();
  EXPECT_EQ(adEvents("ludex", "show", "default"), c.ludexShows);
  EXPECT_EQ(adEvents("admob", "load", "interstitial"), c.admobLoads);
  // The interstitial slot is empty in both rows, so admob can at most be asked to load at this
  // moment.
  EXPECT_EQ(adEvents("admob", "show", "interstitial"), 0);
  EXPECT_EQ(ads.showAdmobInsterstitial, c.flagAfter);
  EXPECT_EQ(scene().service<engine::Ui>().coveredByAd(), c.ludexShows == 1);
}

// With fill 1 ludex is shown and admob is left alone; with fill 0 one admob load starts and the
// flag stays set for it.
INSTANTIATE_TEST_SUITE_P(Ads, LudexAdmobTest, ::testing::Values(LudexCase{1, 1, 0, false}, LudexCase{0, 0, 1, true}));

TEST_F(AdsTest, ASecondMenuDiscardsItsServiceAndTheBannerStaysVisible) {
  scene().loadNow(kMenu);
  AdsManager* first = AdsManager::Instance(scene());
  ASSERT_NE(first, nullptr);
  first->initAdmobBanner("banner-unit");
  first->showBanner();

  scene().requestLoad(kLevels);
  scene().frame(kFrame);
  scene().requestLoad(kMenu);
  scene().frame(kFrame);
  // The second menu brings a service of its own; this frame lets that duplicate go before the
  // count.
  scene().frame(kFrame);

  int services = 0;
  scene().forEachObject([&](engine::Object& o) { services += o.getComponent<AdsManager>() != nullptr; });
  EXPECT_EQ(services, 1);
  EXPECT_EQ(AdsManager::Instance(scene()), first);
  EXPECT_TRUE(first->banner()->visible());
  EXPECT_EQ(adEvents("admob", "hide", "banner"), 1);  // only the hidden creation
  // One creation over the whole run shows that the return to the menu reused the first service's
  // banner.
  EXPECT_EQ(adEvents("admob", "create", "banner"), 1);
}

TEST_F(AdsTest, NoServiceInTheLoadedScenesLogsOneLineAndDoesNothing) {
  scene().loadNow(kLevels);
  EXPECT_EQ(AdsManager::Instance(scene()), nullptr);
  EXPECT_EQ(logLinesContaining("no ad service"), 1);
  EXPECT_TRUE(w.trace.lines("ad").empty());
  EXPECT_TRUE(w.log.errors().empty());
}

// Pairs an operation with the text its single log line has to contain.
struct MissingSlotCase {
  void (AdsManager::*op)();
  const char* name;
};

class MissingSlotTest : public AdsTest, public ::testing::WithParamInterface<MissingSlotCase> {};

TEST_P(MissingSlotTest, AnOperationOnASlotNeverCreatedLogsOneLine) {
  scene().loadNow(kMenu);
  AdsManager& ads = *AdsManager::Instance(scene());
  (ads.*GetParam().op)();
  // The whole log of the run is counted, so loading the menu must not log anything either.
  EXPECT_EQ(w.log.lines().size(), 1u);
  EXPECT_NE(w.log.lines().front().find(GetParam().name), std::string::npos);
  EXPECT_FALSE(ads.showAdmobInsterstitial);
  EXPECT_TRUE(w.trace.lines("ad").empty());
  EXPECT_TRUE(w.log.errors().empty());
}

// showLudexAdmob expects the name ShowInterstitail because, with no ludex ad ready, it goes on to
// that operation, which reports the missing slot.
INSTANTIATE_TEST_SUITE_P(Ads, MissingSlotTest,
                         ::testing::Values(MissingSlotCase{&AdsManager::ShowInterstitail, "ShowInterstitail"},
                                           MissingSlotCase{&AdsManager::showLudexAdmob, "ShowInterstitail"},
                                           MissingSlotCase{&AdsManager::showBanner, "showBanner"},
                                           MissingSlotCase{&AdsManager::hideBanner, "hideBanner"}));

TEST_F(AdsTest, AShownInterstitialTakesScriptClicksUntilItCloses) {
  AdsManager& ads = menuWithEmptyInterstitial();
  ads.ShowInterstitail();
  run(1.1);
  ASSERT_TRUE(scene().service<engine::Ui>().coveredByAd());

  engine::ClickResult result;
  auto click = [&] {
    // A queued click is carried out by the next frame, which also calls back with the outcome;
    // reading result before that frame would give the previous click's.
    scene().service<engine::Ui>().queueClick("PlayBt", [&](const engine::ClickResult& r) { result = r; });
    scene().frame(kFrame);
  };
  click();
  EXPECT_FALSE(result.ran);
  EXPECT_EQ(result.why, "covered by an ad");
  EXPECT_FALSE(scene().get("Canvas").child("Panel").activeSelf());

  // The ad opened about 1 s after the request and closes about 2 s later. With 1.1 s and a frame
  // already gone, 2.0 s more passes that point.
  run(2.0);
  EXPECT_FALSE(scene().service<engine::Ui>().coveredByAd());
  EXPECT_EQ(adEvents("admob", "closed", "interstitial"), 1);
  click();
  EXPECT_TRUE(result.ran);
  EXPECT_TRUE(scene().get("Canvas").child("Panel").activeSelf());
}

}  // namespace
