/*
 * Loads the start-up scene and checks which calls it makes to the ad networks, that coming back to
 * it does not repeat the admob calls or the ludex init, and that the operations on the "AdStart"
 * object reach the shared service. Evidence comes from the run's trace, whose "ad" lines are JSON,
 * and from the log. The service belongs to the scene's objects, so a load has to come before
 * Instance is used. Counts are taken after clearing the trace or from a remembered log position,
 * which keeps start-up activity out of them.
 */
#include "AdsFixture.h"
#include "game/ads/FacebookBannerHolder.h"
#include "game/ads/FacebookInterstitialHolder.h"
#include "game/ads/FacebookRewardedHolder.h"
#include "game/ads/adInitialize.h"

using adstest::AdsTest;
using adstest::kFrame;
using adstest::kLevels;
using adstest::kStartUp;
using game::AdsManager;

namespace {

// The ad calls of the trace, as "net op slot".
std::vector<std::string> adCalls(engine::Trace& trace) {
  std::vector<std::string> out;
  for (auto& line : trace.lines("ad")) {
    auto j = nlohmann::json::parse(line);
    std::string op = j["op"];
    // These two are the networks' answers, which depend on latency; leaving them out keeps the
    // list to what was asked of the networks.
    if (op == "loaded" || op == "failed") continue;
    // A call without a slot has null there and gets "-", so the ludex initialisation reads "ludex
    // init -".
    out.push_back(std::string(j["net"]) + " " + op + " " + (j["slot"].is_null() ? "-" : std::string(j["slot"])));
  }
  return out;
}

TEST_F(AdsTest, TheFirstMenuOfARunConfiguresTheAdsOnceInOrder) {
  // A stopped clock beforehand makes the later check for 1 prove that the load set the time scale.
  scene().clock().setTimeScale(0);
  EXPECT_TRUE(game::adInitialize::initializeOnce(scene()));
  scene().loadNow(kStartUp);
  EXPECT_EQ(scene().clock().timeScale(), 1);
  EXPECT_FALSE(game::adInitialize::initializeOnce(scene()));

  // The comparison covers the whole trace of the run, so a repeated call or a changed order fails
  // the test as surely as a missing one.
  std::vector<std::string> startUp = {
      "admob create banner",           "admob load banner",       "admob hide banner",
      "admob create rect-banner",      "admob load rect-banner",  "admob hide rect-banner",
      "admob create interstitial",     "admob load interstitial", "admob create video-interstitial",
      "admob load video-interstitial", "admob load rewarded",     "ludex init -"};
  auto calls = adCalls(w.trace);
  // The Facebook holders of the scene initialise their own network.
  std::erase(calls, "facebook init -");
  // std::erase removed each equal entry wherever it stood, so the number and place of the Facebook
  // initialisations are not checked.
  EXPECT_EQ(calls, startUp);

  AdsManager& ads = *AdsManager::Instance(scene());
  EXPECT_EQ(ads.banner()->adUnit(), "unit-banner");
  EXPECT_EQ(ads.rectBanner()->adUnit(), "unit-rect");
  EXPECT_EQ(ads.interstitial()->adUnit(), "unit-interstitial");
  EXPECT_EQ(ads.videoInterstitial()->adUnit(), "unit-video");
  EXPECT_EQ(ads.rewardedVideoID(), "unit-rewarded");
  EXPECT_EQ(net->ludex().gameId(), "ludex-game");
  EXPECT_FALSE(ads.banner()->visible());
}

TEST_F(AdsTest, ReturningToTheMenuOnlySetsTheTimeScale) {
  scene().loadNow(kStartUp);
  // These pointers are kept to compare identity after the second visit to the scene.
  auto* banners = game::FacebookBannerHolder::Instance(scene());
  auto* interstitials = game::FacebookInterstitialHolder::Instance(scene());
  auto* rewarded = game::FacebookRewardedHolder::Instance(scene());
  scene().requestLoad(kLevels);
  scene().frame(kFrame);
  scene().clock().setTimeScale(0);
  // From here the trace holds just what the return to the start-up scene causes.
  w.trace.clearLines();

  scene().requestLoad(kStartUp);
  scene().frame(kFrame);
  // The further frame lets the second service object go before the services are counted.
  scene().frame(kFrame);
  EXPECT_EQ(scene().clock().timeScale(), 1);
  for (auto& call : adCalls(w.trace)) {
    // rfind with position 0 matches only at the start of the text, so npos means the call is not
    // an admob one.
    EXPECT_EQ(call.rfind("admob", 0), std::string::npos) << call;
    EXPECT_NE(call, "ludex init -");
  }
  int services = 0;
  scene().forEachObject([&](engine::Object& o) { services += o.getComponent<AdsManager>() != nullptr; });
  EXPECT_EQ(services, 1);
  // The Facebook holders on the discarded service object leave the first
  // run's holders recorded.
  EXPECT_EQ(game::FacebookBannerHolder::Instance(scene()), banners);
  EXPECT_EQ(game::FacebookInterstitialHolder::Instance(scene()), interstitials);
  EXPECT_EQ(game::FacebookRewardedHolder::Instance(scene()), rewarded);
  EXPECT_NE(banners, nullptr);
}

TEST_F(AdsTest, StartUpOperationsForwardToTheService) {
  scene().loadNow(kStartUp);
  // Slots fill after 1 s, so 1.1 s leaves the ads loaded before the operations ask for them.
  run(1.1);
  auto& start = scene().get("AdStart").get<game::adInitialize>();
  AdsManager& ads = *AdsManager::Instance(scene());

  scene().callOperation(start, "showAdmobBanner");
  EXPECT_TRUE(ads.banner()->onScreen());
  scene().callOperation(start, "hideAdmobBanner");
  EXPECT_FALSE(ads.banner()->visible());

  w.trace.clearLines();
  scene().callOperation(start, "showAdmobVideoInterstitial");
  EXPECT_EQ(adEvents("admob", "opened", "video-interstitial"), 1);
  // A shown ad closes after 2 s; waiting 2.1 s ends this one before the next is opened.
  run(2.1);
  scene().callOperation(start, "showAdmobInterstitial");
  EXPECT_EQ(adEvents("admob", "opened", "interstitial"), 1);
  run(2.1);

  // The log is not cleared, so its length marks where this operation's lines begin.
  size_t from = w.log.lines().size();
  scene().callOperation(start, "Showadmobrewarded");
  EXPECT_EQ(logSince(from).front(), "we are here");
  run(2.1);
  w.trace.clearLines();
  scene().callOperation(start, "requestAdmobRewarded");
  EXPECT_EQ(adEvents("admob", "load", "rewarded"), 1);
  EXPECT_EQ(ads.rewardedVideo()->adUnit(), "unit-rewarded");

  // The video slot is not reloaded after its show: this request waits.
  scene().callOperation(start, "showAdmobVideoInterstitial");
  // The flag has to be set here, or finding it false after hideInterstitial would prove nothing.
  ASSERT_TRUE(ads.showAdmobInsterstitial);
  scene().callOperation(start, "hideInterstitial");
  EXPECT_FALSE(ads.showAdmobInsterstitial);
  scene().callOperation(start, "showTestSuite");
  EXPECT_TRUE(w.log.errors().empty());
}

}  // namespace
