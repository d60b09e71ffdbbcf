/*
 * Checks how the ads service handles AdMob interstitials, rewarded videos and banners against a
 * simulated network. A test scripts a slot with setSlot, calls the service, lets simulated time
 * pass with run, and then counts the ad events in the trace and the lines in the log. The order
 * matters: a slot must be scripted before the call that requests from it, and the trace is cleared
 * after the setup so that the counts cover only the step under test. The interstitial tests share
 * a starting state in which both slots exist but hold no ad.
 */
#include "AdsFixture.h"
#include "adnet/Interstitial.h"
#include "adnet/RewardedVideo.h"

using adstest::AdsTest;
using adstest::kMenu;
using game::AdsManager;

namespace {

// The menu's service with both interstitial slots created and neither
// loaded.
class AdMobTest : public AdsTest {
 protected:
  // The video slot is set to give no ad before its init call, because that call makes the first
  // request. Once the request has failed, the slot is set to fill, so the next request succeeds.
  // Clearing the trace last keeps these setup events out of the tests' counts.
  AdsManager& bothSlotsEmpty() {
    AdsManager& ads = menuWithEmptyInterstitial();
    setSlot("admob", "video-interstitial", 0);
    ads.initAdmobVideoInterstitial("video-unit");
    run(1.1);
    setSlot("admob", "video-interstitial", 1);
    w.trace.clearLines();
    return ads;
  }
  // Counts the trace lines of stored preferences whose key matches; a line without a key does not
  // count.
  size_t prefsLines(std::string_view key) {
    size_t n = 0;
    for (auto& l : w.trace.lines("prefs")) n += nlohmann::json::parse(l)["key"] == key;
    return n;
  }
};

// One order of arrival: the seconds each slot takes to load, the slot whose ad must open, and the
// slot whose ad must stay loaded.
struct FirstLoadCase {
  float ordinaryLatency, videoLatency;
  const char* shown;
  const char* leftLoaded;
};

class PendingShowTest : public AdMobTest, public ::testing::WithParamInterface<FirstLoadCase> {};

TEST_P(PendingShowTest, IsSatisfiedByWhicheverSlotLoadsFirst) {
  const FirstLoadCase& c = GetParam();
  AdsManager& ads = bothSlotsEmpty();
  setSlot("admob", "interstitial", 1, c.ordinaryLatency);
  setSlot("admob", "video-interstitial", 1, c.videoLatency);
  // Neither slot holds an ad, so both calls leave a show pending, and they share the one flag
  // checked below.
  ads.ShowInterstitail();
  ads.ShowVideoInterstitail();
  EXPECT_TRUE(ads.showAdmobInsterstitial);

  // Longer than either latency, so both loads have arrived. The first one opens and clears the
  // flag; the second finds nothing pending and stays loaded.
  run(1.6);
  EXPECT_EQ(adEvents("admob", "opened", c.shown), 1);
  EXPECT_EQ(adEvents("admob", "opened", c.leftLoaded), 0);
  EXPECT_FALSE(ads.showAdmobInsterstitial);
  adnet::Interstitial* left = std::string_view(c.leftLoaded) == "interstitial" ? ads.interstitial()
                                                                               : ads.videoInterstitial();
  EXPECT_TRUE(left->isLoaded());
}

// The two cases mirror each other, so neither slot can pass by being favoured over the other.
INSTANTIATE_TEST_SUITE_P(Ads, PendingShowTest,
                         ::testing::Values(FirstLoadCase{1.0f, 0.3f, "video-interstitial", "interstitial"},
                                           FirstLoadCase{0.3f, 1.0f, "interstitial", "video-interstitial"}));

TEST_F(AdMobTest, ClosingTheVideoInterstitialReloadsOnlyTheOrdinarySlot) {
  AdsManager& ads = bothSlotsEmpty();
  ads.ShowVideoInterstitail();
  run(1.1);
  ASSERT_EQ(adEvents("admob", "opened", "video-interstitial"), 1);
  // From here the trace holds only what follows the opening, so the load events counted below come
  // from the close.
  w.trace.clearLines();

  run(2.0);
  EXPECT_EQ(adEvents("admob", "closed", "video-interstitial"), 1);
  EXPECT_EQ(logLinesEqual("interstitial closed."), 1);
  EXPECT_EQ(adEvents("admob", "load", "interstitial"), 1);
  EXPECT_EQ(adEvents("admob", "load", "video-interstitial"), 0);
  // Gives the reload time to arrive; the video slot stays empty because nothing asked for it.
  run(1.1);
  EXPECT_TRUE(ads.interstitial()->isLoaded());
  EXPECT_FALSE(ads.videoInterstitial()->isLoaded());
}

TEST_F(AdMobTest, HideCancelsAPendingShowButLeavesTheLoadAndAShownAd) {
  AdsManager& ads = bothSlotsEmpty();
  ads.ShowInterstitail();
  // Hidden before any time has passed, while the load is still under way: the ad arrives but does
  // not open.
  ads.HideAdmobInterstitial();
  EXPECT_FALSE(ads.showAdmobInsterstitial);
  run(1.1);
  EXPECT_EQ(adEvents("admob", "opened", "interstitial"), 0);
  EXPECT_TRUE(ads.interstitial()->isLoaded());

  // Now on screen: hiding closes nothing.
  ads.ShowInterstitail();
  ads.HideAdmobInterstitial();
  run(1.0);
  EXPECT_TRUE(scene().service<engine::Ui>().coveredByAd());
  EXPECT_EQ(adEvents("admob", "closed", "interstitial"), 0);
  // The ad closes when its own time is up, between 1.0 and 2.1 seconds after it opened, and not
  // because of the hide call.
  run(1.1);
  EXPECT_EQ(adEvents("admob", "closed", "interstitial"), 1);
}

TEST_F(AdMobTest, ARewardIsWrittenAndSavedOncePerRewardAndEachCloseRequestsOneAd) {
  scene().loadNow(kMenu);
  AdsManager& ads = *AdsManager::Instance(scene());
  // Three requests bring three loaded events, yet the single show below must log each event and
  // write the reward just once; handlers that piled up with each request would break that.
  for (int i = 0; i < 3; ++i) ads.RequestRewardBasedVideo("rewarded-unit");
  run(1.1);
  EXPECT_EQ(logLinesEqual("HandleRewardBasedVideoLoaded event received."), 3);
  EXPECT_EQ(ads.rewardedVideoID(), "rewarded-unit");
  w.trace.clearLines();
  // The log is not cleared, so its present length marks where the lines of this show begin.
  size_t from = w.log.lines().size();

  ads.ShowRewardBasedVideo();
  run(2.1);
  // Comparing the whole list checks the order too, and fails on any extra or repeated line.
  EXPECT_EQ(logSince(from), (std::vector<std::string>{"we are here", "HandleRewardBasedVideoOpened event received",
                                                      "HandleRewardBasedVideoStarted event received",
                                                      "HandleRewardBasedVideoRewarded event received for 1 Reward",
                                                      "HandleRewardBasedVideoClosed event received"}));
  EXPECT_EQ(prefsLines("GetReward"), 1u);
  EXPECT_EQ(prefsLines("save"), 1u);
  EXPECT_EQ(w.store.getString("GetReward"), "true");
  // This load is the one made by the close; the three earlier ones were cleared from the trace.
  EXPECT_EQ(adEvents("admob", "load", "rewarded"), 1);
  EXPECT_EQ(ads.rewardedVideo()->adUnit(), "rewarded-unit");
}

TEST_F(AdMobTest, ShowingWithNothingLoadedRequestsTheLastAdUnitAgain) {
  scene().loadNow(kMenu);
  AdsManager& ads = *AdsManager::Instance(scene());
  setSlot("admob", "rewarded", 0);
  ads.RequestRewardBasedVideo("rewarded-unit");
  run(1.1);
  EXPECT_EQ(logLinesEqual("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
  w.trace.clearLines();
  size_t from = w.log.lines().size();

  ads.ShowRewardBasedVideo();
  // No time has run since the call, so the refusal is logged, and the new request made, within the
  // call itself.
  EXPECT_EQ(logSince(from), (std::vector<std::string>{"we are here", "Reward based video ad is not ready yet."}));
  EXPECT_EQ(adEvents("admob", "load", "rewarded"), 1);
  EXPECT_EQ(adEvents("admob", "opened", "rewarded"), 0);
  EXPECT_EQ(ads.rewardedVideo()->adUnit(), "rewarded-unit");
  EXPECT_FALSE(w.store.hasKey("GetReward"));
}

TEST_F(AdMobTest, EveryOperationIsReachableByItsName) {
  scene().loadNow(kMenu);
  AdsManager& ads = *AdsManager::Instance(scene());
  // Called by name with a JSON argument instead of directly, so this also covers the conversion to
  // the operation's parameter.
  scene().callOperation(ads, "initAdmobBanner2", nlohmann::json("rect-unit"));
  scene().callOperation(ads, "showRectBanner");
  run(1.1);
  ASSERT_NE(ads.rectBanner(), nullptr);
  EXPECT_TRUE(ads.rectBanner()->onScreen());
  scene().callOperation(ads, "hideRectBanner");
  EXPECT_FALSE(ads.rectBanner()->visible());
  EXPECT_TRUE(w.log.errors().empty());

  // These names are only looked up, not called, so operations that take arguments can stand here
  // too. The spelling must match the registered names exactly, odd ones included.
  const char* ops[] = {"initAdmobBanner",
                       "initAdmobBanner2",
                       "showBanner",
                       "hideBanner",
                       "showRectBanner",
                       "hideRectBanner",
                       "initAdmobInterstitial",
                       "initAdmobVideoInterstitial",
                       "ShowInterstitail",
                       "ShowVideoInterstitail",
                       "HideAdmobInterstitial",
                       "RequestRewardBasedVideo",
                       "ShowRewardBasedVideo",
                       "InitLudexadd",
                       "ShowLudexADS",
                       "showLudex",
                       "showLudexAdmob",
                       "Levelcomplete",
                       "ShowRewardedLudexADS",
                       "ShowFaceBookBanner",
                       "showFacebookOrAdmobBanner",
                       "HideFaceBookBanner",
                       "ShowFaceBookInterstitial",
                       "ShowFacebookorAdmobInterstitial",
                       "ShowFaceBookRewardedVideo",
                       "RewardonFacebookVideoCompletion",
                       "Show_Ludex_Facebook_Admob_RewardedVideo",
                       "ShowFacebookorLudexRewardedVideo",
                       "InitAppLovin",
                       "LoadApLovinRewardedVideo",
                       "onAppLovinEventReceived"};
  for (const char* op : ops) EXPECT_NE(ads.typeInfo()->op(op), nullptr) << op;
}

}  // namespace
