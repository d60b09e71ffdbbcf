/*
 * Checks how the service combines ludex, Facebook and admob: which network each operation asks
 * first, when it falls back, and what the Facebook holders do with their banner, interstitial and
 * rewarded video. A test sets the fills, calls startUp so that the configured scene loads with
 * them, then runs an operation and reads the trace and log. The trace is emptied by startUp but
 * the log is not, so exact log checks start from a saved position. Parameterised suites hold the
 * combinations of fills, latencies and expected networks.
 */
#include "AdsFixture.h"
#include "adnet/FacebookBanner.h"
#include "adnet/FacebookRewardedVideo.h"
#include "adnet/RewardedVideo.h"
#include "game/ads/FacebookBannerHolder.h"
#include "game/ads/FacebookInterstitialHolder.h"
#include "game/ads/FacebookRewardedHolder.h"
#include "engine/ui/RectTransform.h"

using adstest::AdsTest;
using adstest::kStartUp;
using game::AdsManager;

namespace {

// The start-up scene: the service configured by adInitialize, and the
// three Facebook holders.
class NetworksTest : public AdsTest {
 protected:
  // Slot settings belong before this call, because the scene starts loading ads at once. The 1.1 s
  // run passes the default 1 s latency, so slots that can fill have done so.
  AdsManager& startUp() {
    scene().loadNow(kStartUp);
    AdsManager& ads = *AdsManager::Instance(scene());
    run(1.1);
    w.trace.clearLines();
    return ads;
  }
  void everythingEmpty() {
    adnet::AdConfig c = net->config();
    // The fallback becomes a fill of 0, a latency of 1 s and a close after 2 s. It goes in before
    // startUp, so the first loads already meet it.
    c.setFallback({0, 1, 2.0f});
    net->setConfig(c);
  }
};

// The fills of the two ludex placements and the exact log lines that the request should add.
struct RewardedLudexCase {
  float defaultFill, rewardedFill;
  std::vector<std::string> lines;
};

class RewardedLudexTest : public NetworksTest, public ::testing::WithParamInterface<RewardedLudexCase> {};

// Readiness is judged on "default" while "rewardedVideo" is the placement shown, so the two fills
// matter separately. The show is expected whenever the default fill is above 0, even if the
// rewarded one is 0.
TEST_P(RewardedLudexTest, AsksTheDefaultPlacementAndShowsTheRewardedOne) {
  const RewardedLudexCase& c = GetParam();
  setSlot("ludex", "default", c.defaultFill);
  setSlot("ludex", "rewardedVideo", c.rewardedFill);
  AdsManager& ads = startUp();
  size_t from = w.log.lines().size();

  ads.ShowRewardedLudexADS();
  run(2.1);
  EXPECT_EQ(adEvents("ludex", "show", "rewardedVideo"), c.defaultFill > 0 ? 1 : 0);
  EXPECT_EQ(adEvents("ludex", "show", "default"), 0);
  EXPECT_EQ(logSince(from), c.lines);
  // No "prefs" lines means that the finished video stored nothing.
  EXPECT_TRUE(w.trace.lines("prefs").empty());
}

// With fills 1 and 0 the show is still requested and ends as Failed; with 0 and 1 nothing is shown
// or logged, although the rewarded placement has an ad.
INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedLudexTest,
    ::testing::Values(RewardedLudexCase{1, 1, {"Finished", "Watched full Video . Result was :: Finished"}},
                      RewardedLudexCase{1, 0, {"Failed", "No award given. Result was :: Failed"}},
                      RewardedLudexCase{0, 1, {}}));

TEST_F(NetworksTest, MixedRewardedWithNothingReadyEndsInAdMob) {
  everythingEmpty();
  AdsManager& ads = startUp();
  size_t from = w.log.lines().size();

  ads.Show_Ludex_Facebook_Admob_RewardedVideo();
  // No time passes between the operation and these counts, so both loads are requested within the
  // call itself, without waiting for Facebook's answer.
  EXPECT_EQ(adEvents("facebook", "load", "rewarded"), 1);
  EXPECT_EQ(adEvents("admob", "load", "rewarded"), 1);
  EXPECT_EQ(logSince(from), (std::vector<std::string>{"we are here", "Reward based video ad is not ready yet."}));
  EXPECT_EQ(ads.rewardedVideo()->adUnit(), "unit-rewarded");
}

// A row names the operation, the fills, and the one network and slot that must be asked to show;
// opened separates a show that displayed an ad from one that was merely requested.
struct MixedCase {
  const char* op;
  float ludexFill, facebookFill;
  const char* net;
  const char* slot;
  int opened;
};

class MixedRewardedTest : public NetworksTest, public ::testing::WithParamInterface<MixedCase> {};

// The operation chooses by what is ready at the moment of the call, so each network has to be
// settled first.
TEST_P(MixedRewardedTest, TriesTheNetworksInItsOrder) {
  const MixedCase& c = GetParam();
  setSlot("ludex", "default", c.ludexFill);
  setSlot("facebook", "rewarded", c.facebookFill);
  AdsManager& ads = startUp();
  // Loading through the holder and waiting 1.1 s makes its loaded state follow facebookFill;
  // clearing the trace afterwards keeps this load out of the counts.
  game::FacebookRewardedHolder::Instance(scene())->Load();
  run(1.1);
  w.trace.clearLines();

  scene().callOperation(ads, c.op);
  int shows = adEvents("ludex", "show", "rewardedVideo") + adEvents("facebook", "show", "rewarded") +
              adEvents("admob", "show", "rewarded");
  // The sum over the three networks shows that the choice stops at one of them.
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(adEvents(c.net, "show", c.slot), 1);
  // The Facebook flag belongs to the holder: it still tells of the video
  // that step 1 has just replaced, so the new one is asked to show before
  // it has loaded and opens nothing.
  EXPECT_EQ(adEvents(c.net, "opened", c.slot), c.opened);
}

// With both fills at 1 the first operation picks ludex and the second Facebook, which shows their
// different orders. With both at 0 the first one reaches admob, whose rewarded ad was loaded
// during start-up.
INSTANTIATE_TEST_SUITE_P(
    Ads, MixedRewardedTest,
    ::testing::Values(MixedCase{"Show_Ludex_Facebook_Admob_RewardedVideo", 1, 1, "ludex", "rewardedVideo", 1},
                      MixedCase{"Show_Ludex_Facebook_Admob_RewardedVideo", 0, 1, "facebook", "rewarded", 0},
                      MixedCase{"Show_Ludex_Facebook_Admob_RewardedVideo", 0, 0, "admob", "rewarded", 1},
                      MixedCase{"ShowFacebookorLudexRewardedVideo", 1, 1, "facebook", "rewarded", 0},
                      MixedCase{"ShowFacebookorLudexRewardedVideo", 1, 0, "ludex", "rewardedVideo", 1}));

TEST_F(NetworksTest, FacebookRewardedVideoCarriesItsRewardDataAndGrantsNothing) {
  AdsManager& ads = startUp();
  auto& holder = *game::FacebookRewardedHolder::Instance(scene());
  holder.Load();
  // The ad object exists as soon as Load returns, so its placement and reward data can be read
  // before any fill.
  ASSERT_NE(holder.rewardedVideoAd(), nullptr);
  EXPECT_EQ(holder.rewardedVideoAd()->placement(), "fb-rewarded");
  EXPECT_EQ(holder.rewardedVideoAd()->rewardData().userId, "player-1");
  EXPECT_EQ(holder.rewardedVideoAd()->rewardData().currency, "coins");
  run(1.1);
  ads.ShowFaceBookRewardedVideo();
  // Showing clears the holder's loaded state at once, before the video has closed.
  EXPECT_FALSE(holder.isLoaded());
  run(2.1);
  EXPECT_EQ(logLinesEqual("Rewarded video ad completed."), 1);
  EXPECT_EQ(logLinesEqual("Rewarded video ad closed."), 1);
  // The holder keeps its pointer to the video after the close, so a pointer that is not null does
  // not mean a usable ad.
  EXPECT_TRUE(holder.rewardedVideoAd()->disposed());
  EXPECT_TRUE(w.trace.lines("prefs").empty());
}

// The latency decides whether the ad beats the one-second wait, and timeScale whether that wait
// depends on the game clock.
struct FacebookInterstitialCase {
  float latency, timeScale;
  int shown;
};

class FacebookInterstitialTest : public NetworksTest, public ::testing::WithParamInterface<FacebookInterstitialCase> {};

TEST_P(FacebookInterstitialTest, ShowsOnlyWhatLoadedWithinOneSecondOfRealTime) {
  const FacebookInterstitialCase& c = GetParam();
  setSlot("facebook", "interstitial", 1, c.latency);
  AdsManager& ads = startUp();
  // Loading the start-up scene sets the time scale to 1, so a scale set before startUp would be
  // lost.
  scene().clock().setTimeScale(c.timeScale);
  ads.ShowFaceBookInterstitial();
  // An ad that loads after 0.5 s is still not shown at 0.95 s: the operation checks once after a
  // full second instead of showing on arrival.
  run(0.95);
  EXPECT_EQ(adEvents("facebook", "show", "interstitial"), 0);
  run(2.0);
  EXPECT_EQ(adEvents("facebook", "show", "interstitial"), c.shown);
  // The ad with 1.5 s latency does load during the longer run, so its missing show comes from
  // being late and not from an empty slot.
  EXPECT_EQ(logLinesEqual("Interstitial ad loaded."), 1);
  EXPECT_EQ(adEvents("admob", "show", "interstitial"), 0);
}

// The row with time scale 0 expects a show like the first, so the wait runs on real time.
INSTANTIATE_TEST_SUITE_P(Ads, FacebookInterstitialTest,
                         ::testing::Values(FacebookInterstitialCase{0.5f, 1, 1}, FacebookInterstitialCase{0.5f, 0, 1},
                                           FacebookInterstitialCase{1.5f, 1, 0}));

TEST_F(NetworksTest, AFailedFacebookInterstitialFallsBackToAdMob) {
  setSlot("facebook", "interstitial", 0, 0.5f);
  AdsManager& ads = startUp();
  // The fallback needs an admob ad from start-up; without one the failure could not open anything
  // at once.
  ASSERT_TRUE(ads.interstitial()->isLoaded());
  ads.ShowFacebookorAdmobInterstitial();
  // The Facebook load fails after 0.5 s, so at 0.6 s the admob ad is already open.
  run(0.6);
  EXPECT_EQ(logLinesEqual("Interstitial ad failed to load with error: No fill"), 1);
  EXPECT_EQ(adEvents("admob", "opened", "interstitial"), 1);
  // This goes past the one-second check, which must not show the failed ad.
  run(1.0);
  EXPECT_EQ(adEvents("facebook", "show", "interstitial"), 0);
}

// The operation to call, the fill of the Facebook banner, and how often the admob banner should be
// shown.
struct FacebookBannerCase {
  const char* op;
  float fill;
  int admobShows;
};

class FacebookBannerTest : public NetworksTest, public ::testing::WithParamInterface<FacebookBannerCase> {};

TEST_P(FacebookBannerTest, OnlyTheSecondBannerFallsBackToTheStandardBanner) {
  const FacebookBannerCase& c = GetParam();
  setSlot("facebook", "banner", c.fill);
  AdsManager& ads = startUp();
  scene().callOperation(ads, c.op);
  run(1.1);
  EXPECT_EQ(adEvents("admob", "show", "banner"), c.admobShows);
  EXPECT_EQ(ads.banner()->onScreen(), c.admobShows == 1);
  auto* view = game::FacebookBannerHolder::Instance(scene())->bannerView();
  ASSERT_NE(view, nullptr);
  // The banner object exists in both cases, but its view is there only when the load was filled.
  EXPECT_EQ(view->view() != nullptr, c.fill > 0);
}

// An empty fill brings up the admob banner for showFacebookOrAdmobBanner alone; the same operation
// with a filled banner leaves admob hidden.
INSTANTIATE_TEST_SUITE_P(Ads, FacebookBannerTest,
                         ::testing::Values(FacebookBannerCase{"showFacebookOrAdmobBanner", 0, 1},
                                           FacebookBannerCase{"ShowFaceBookBanner", 0, 0},
                                           FacebookBannerCase{"showFacebookOrAdmobBanner", 1, 0}));

TEST_F(NetworksTest, EachFacebookBannerLoadReplacesThePreviousView) {
  AdsManager& ads = startUp();
  ads.ShowFaceBookBanner();
  run(1.1);
  auto& holder = *game::FacebookBannerHolder::Instance(scene());
  adnet::FacebookBanner* first = holder.bannerView();
  ASSERT_NE(first->view(), nullptr);
  EXPECT_EQ(first->placement(), "fb-banner-1");

  ads.showFacebookOrAdmobBanner();
  // The old banner is disposed during the call, before the new one has loaded.
  EXPECT_EQ(adEvents("facebook", "dispose", "banner"), 1);
  run(1.1);
  EXPECT_EQ(holder.bannerView()->placement(), "fb-banner-2");
  int strips = 0;
  // An object marked for destruction can still be visited, so it is left out of the count.
  scene().forEachObject([&](engine::Object& o) { strips += o.name() == "AdBanner" && !o.destroyPending(); });
  EXPECT_EQ(strips, 1);
  // The network's banner of height 50 across the top, 1 down.
  auto rect = holder.bannerView()->view()->child("AdStrip").get<engine::RectTransform>().screenRect();
  // The top edge lies at 1 and the height is 50, so the strip reaches down to 51; its width is
  // that of the screen.
  EXPECT_FLOAT_EQ(rect.min.y, 1);
  EXPECT_FLOAT_EQ(rect.max.y - rect.min.y, 50);
  EXPECT_FLOAT_EQ(rect.max.x - rect.min.x, scene().service<engine::Ui>().screenSize().x);

  ads.HideFaceBookBanner();
  // Hiding removes the view while the holder still has its banner object.
  EXPECT_EQ(holder.bannerView()->view(), nullptr);
}

// The menu scene has a service but none of the Facebook holders, so each of the three operations
// adds one log line and reaches no network.
TEST_F(NetworksTest, FacebookOperationsWithoutHoldersLogAndDoNothing) {
  scene().loadNow(adstest::kMenu);
  AdsManager& ads = *AdsManager::Instance(scene());
  ads.ShowFaceBookBanner();
  ads.ShowFaceBookInterstitial();
  ads.ShowFaceBookRewardedVideo();
  EXPECT_EQ(logLinesContaining("none in the loaded scenes"), 3);
  EXPECT_TRUE(w.trace.lines("ad").empty());
  EXPECT_TRUE(w.log.errors().empty());
}

struct AppLovinCase {
  const char* ev;
  int logLines;
};

class AppLovinTest : public NetworksTest, public ::testing::WithParamInterface<AppLovinCase> {};

TEST_P(AppLovinTest, RecognisesEventTextsAndChangesNothing) {
  AdsManager& ads = startUp();
  size_t from = w.log.lines().size();
  // The event text is passed as a JSON string argument, in the way an operation is called by name.
  scene().callOperation(ads, "onAppLovinEventReceived", nlohmann::json(GetParam().ev));
  run(0.1);
  EXPECT_EQ(logSince(from).size(), static_cast<size_t>(GetParam().logLines)) << GetParam().ev;
  EXPECT_TRUE(w.trace.lines("ad").empty());
  EXPECT_TRUE(w.trace.lines("prefs").empty());
  EXPECT_TRUE(w.log.errors().empty());
}

// A reward event needs three parts with a number in the middle. "5.5" passes silently, while a
// missing part, "five" or an empty amount logs one line; the other texts log nothing, including
// the unknown one.
INSTANTIATE_TEST_SUITE_P(Ads, AppLovinTest,
                         ::testing::Values(AppLovinCase{"REWARDAPPROVEDINFO|5.5|coins", 0},
                                           AppLovinCase{"REWARDAPPROVEDINFO|5", 1},
                                           AppLovinCase{"REWARDAPPROVEDINFO|five|coins", 1},
                                           AppLovinCase{"REWARDAPPROVEDINFO||coins", 1},
                                           AppLovinCase{"LOADEDREWARDED", 0}, AppLovinCase{"LOADREWARDEDFAILED", 0},
                                           AppLovinCase{"HIDDENREWARDED", 0}, AppLovinCase{"SOMETHINGELSE", 0}));

}  // namespace
