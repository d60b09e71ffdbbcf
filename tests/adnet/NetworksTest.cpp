/*
 * Drives the ad networks on an engine run without the game, stepping frames by hand and counting
 * the callbacks. The first tests cover when loads, shows and closings take effect, the next ones
 * how a profile is parsed and which errors it gives, and the last one the cap on fills. Frame
 * counts stand for time here: sixty frames make one second.
 */
#include <gtest/gtest.h>

#include "adnet/Networks.h"
#include "engine/Run.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// One engine run with the ad networks installed in its scene. The log is not echoed, and trace
// lines are kept so that a test can search them afterwards.
struct AdRun {
  explicit AdRun(adnet::AdConfig config) {
    w.log.setEcho(false);
    w.trace.captureLines(true);
    net = &adnet::installAdNetworks(*w.scene, std::move(config));
  }
  engine::Run w{PH_TEST_DATA "/adnet", ""};
  adnet::Networks* net = nullptr;
};

TEST(AdNetworks, InstantProfileLoadsInTheNextFrameAndClosesInTheOneAfter) {
  AdRun r(adnet::AdConfig::fromProfile("instant", true));
  auto& slot = r.net->admob().createInterstitial("interstitial", "unit");
  int loaded = 0, closed = 0;
  slot.onLoaded = [&] { ++loaded; };
  slot.onClosed = [&] { ++closed; };
  slot.load();
  EXPECT_EQ(loaded, 0);  // never inside the call
  r.w.scene->frame(kFrame);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(slot.isLoaded());

  slot.show();
  // Showing uses up the loaded ad, so the slot needs another load before it can show again.
  EXPECT_FALSE(slot.isLoaded());
  EXPECT_TRUE(r.w.scene->service<engine::Ui>().coveredByAd());
  r.w.scene->frame(kFrame);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(r.w.scene->service<engine::Ui>().coveredByAd());
}

TEST(AdNetworks, NoneProfileFailsEveryLoadInTheNextFrame) {
  AdRun r(adnet::AdConfig::fromProfile("none", true));
  auto& slot = r.net->admob().createInterstitial("interstitial", "unit");
  int failed = 0;
  slot.onFailed = [&](const std::string&) { ++failed; };
  slot.load();
  r.net->ludex().initialize("game", false);
  r.w.scene->frame(kFrame);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(slot.isLoaded());
  EXPECT_FALSE(r.net->ludex().isReady("default"));
  // Showing a slot whose load failed has to do nothing; above all it must not leave the interface
  // marked as covered.
  slot.show();
  EXPECT_FALSE(r.w.scene->service<engine::Ui>().coveredByAd());
}

TEST(AdNetworks, LoadsCountRealTimeWhileTheGameIsPaused) {
  AdRun r(adnet::AdConfig(true));
  auto& banner = r.net->admob().createBanner("banner", "unit", adnet::BannerSize::Standard,
                                             adnet::BannerCorner::TopRight);
  banner.load();
  // Time scale 0 stops game time but not real time. The banner's default latency is 1 s, so after
  // 59 frames (0.983 s) it is still loading and the sixtieth completes it.
  r.w.scene->clock().setTimeScale(0);
  for (int i = 0; i < 59; ++i) r.w.scene->frame(kFrame);
  EXPECT_FALSE(banner.loaded());
  r.w.scene->frame(kFrame);
  EXPECT_TRUE(banner.loaded());
  EXPECT_TRUE(banner.onScreen());  // a new banner is visible until hidden
}

TEST(AdNetworks, LudexShowsAReadyPlacementAndReportsItsResultWhenClosed) {
  AdRun r(adnet::AdConfig::fromProfile("instant", true));
  auto& ludex = r.net->ludex();
  ludex.initialize("game", false);
  EXPECT_FALSE(ludex.isReady());
  r.w.scene->frame(kFrame);
  ASSERT_TRUE(ludex.isReady("rewardedVideo"));

  std::vector<adnet::LudexResult> results;
  ludex.show("rewardedVideo", [&](adnet::LudexResult res) { results.push_back(res); });
  // The first call takes the only ready ad, so this one has to end as Failed. Both callbacks push
  // into one vector, which checks their order as well.
  ludex.show("rewardedVideo", [&](adnet::LudexResult res) { results.push_back(res); });
  EXPECT_FALSE(ludex.isReady("rewardedVideo"));
  r.w.scene->frame(kFrame);
  // The shown ad closes in this frame, the second request finds none ready.
  EXPECT_EQ(results, (std::vector{adnet::LudexResult::Finished, adnet::LudexResult::Failed}));
  // No load is requested here: the placement becomes ready again by itself one frame after the ad
  // closed.
  r.w.scene->frame(kFrame);
  EXPECT_TRUE(ludex.isReady("rewardedVideo"));
}

TEST(AdNetworks, PartialFillFollowsTheSeed) {
  auto outcomes = [] {
    adnet::AdConfig c(true);
    // Half of the loads fill on average, with no latency, so a single frame answers all twenty.
    c.set("admob", "interstitial", {0.5f, 0, 0.0f});
    AdRun r(c);
    auto& slot = r.net->admob().createInterstitial("interstitial", "unit");
    std::string seen;
    slot.onLoaded = [&] { seen += 'L'; };
    slot.onFailed = [&](const std::string&) { seen += 'F'; };
    for (int i = 0; i < 20; ++i) slot.load();
    r.w.scene->frame(kFrame);
    return seen;
  };
  std::string first = outcomes();
  EXPECT_EQ(first.size(), 20u);
  // Both letters must occur; otherwise two runs in which every load went the same way would pass
  // the comparison below without showing anything about the seed.
  EXPECT_NE(first.find('L'), std::string::npos);
  EXPECT_NE(first.find('F'), std::string::npos);
  // The second call builds a whole new run, so equal strings mean that the draws start from the
  // same point each time.
  EXPECT_EQ(outcomes(), first);
}

TEST(AdConfig, JsonProfileSetsOneSlotAndKeepsTheDefaultsElsewhere) {
  auto c = adnet::AdConfig::fromJsonText(R"({"admob": {"interstitial": {"fill": 0.25, "latency_s": 0.5}}})", "test",
                                         true);
  EXPECT_FLOAT_EQ(c.slot("admob", "interstitial").fill, 0.25f);
  EXPECT_FLOAT_EQ(c.slot("admob", "interstitial").latencyS, 0.5f);
  // The profile leaves this setting out, so the slot keeps its default of 2 s although its
  // neighbours were changed.
  EXPECT_EQ(c.slot("admob", "interstitial").closeAfterS, 2.0f);
  EXPECT_FLOAT_EQ(c.slot("admob", "banner").latencyS, 1.0f);
  // The flag given to the config decides about timed closing: with false an interstitial has no
  // closing time and waits for its button.
  EXPECT_FALSE(adnet::AdConfig(false).slot("admob", "interstitial").closeAfterS);
}

TEST(AdConfig, BadProfilesNameWhatAndWhere) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"[1]", "p: wants an object of networks, got [1]"},
      {"{\"admob\": ", "p:1:11: malformed JSON"},
      {R"({"adcolony": {}})", "p /adcolony: unknown network (admob, ludex, facebook, applovin)"},
      {R"({"admob": {"popup": {}}})", "p /admob/popup: unknown slot"},
      {R"({"admob": {"banner": {"fill": 2}}})", "p /admob/banner/fill: wants a number from 0 to 1, got 2"},
      {R"({"admob": {"banner": {"latency_s": "1"}}})", "p /admob/banner/latency_s: wants a number, got \"1\""},
      {R"({"admob": {"banner": {"latency_s": 1e300}}})", "p /admob/banner/latency_s: wants a number, got 1e+300"},
      {R"({"ludex": {"default": {"delay": 1}}})",
       "p /ludex/default/delay: unknown setting (fill, latency_s, close_after_s, cap_s)"},
  };
  // Messages are compared whole, so rewording one means changing its row. Positions are exact too:
  // the cut-off text is ten characters long, and its error is reported at column 11, where the
  // value should begin.
  for (auto& c : cases) {
    try {
      adnet::AdConfig::fromJsonText(c.text, "p", true);
      // Reached only when the parser threw nothing; without it an accepted bad profile would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const adnet::ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A profile can also be given as a file path, and a file that does not exist has to raise the
  // same error type.
  EXPECT_THROW(adnet::AdConfig::fromProfile("no-such-profile.json", true), adnet::ConfigError);
}

}  // namespace

// The default profile fills one interstitial per 90 real seconds, as a
// publisher's cap would; a load in between answers with no ad. A profile
// may set its own cap, or none.
TEST(AdNetworksCap, TheDefaultProfileFillsOneInterstitialPer90Seconds) {
  struct Case {
    const char* profile;
    double capS;  // 0: every load fills
  };
  // Has to outlive the loop, since the case keeps just the pointer from c_str().
  const std::string capped30 = PH_TEST_DATA "/adnet/cap30.json";
  for (const Case& c : {Case{"", 90}, Case{"instant", 0}, Case{capped30.c_str(), 30}}) {
    SCOPED_TRACE(c.profile);
    AdRun r(adnet::AdConfig::fromProfile(c.profile, true));
    auto& slot = r.net->admob().createInterstitial("interstitial", "unit");
    int loaded = 0, failed = 0;
    slot.onLoaded = [&] { ++loaded; };
    slot.onFailed = [&](const std::string&) { ++failed; };
    auto loadAndWait = [&] {
      slot.load();
      for (int i = 0; i < 120; ++i) r.w.scene->frame(kFrame);  // 2 s: past the latency
    };
    loadAndWait();
    ASSERT_EQ(loaded, 1);
    slot.show();
    // Four seconds, longer than the default closing time of 2 s. The second load is therefore
    // asked about 6 s into the run, well inside caps of 30 s and 90 s.
    for (int i = 0; i < 240; ++i) r.w.scene->frame(kFrame);  // the ad closes
    loadAndWait();
    EXPECT_EQ(loaded, c.capS > 0 ? 1 : 2) << "a second load soon after";
    EXPECT_EQ(failed, c.capS > 0 ? 1 : 0);
    // Without a cap the second load has already filled, and nothing is left to wait for.
    if (c.capS == 0) continue;
    int cappedLines = 0;
    for (const std::string& line : r.w.trace.lines("ad")) cappedLines += line.find("\"capped\"") != std::string::npos;
    EXPECT_EQ(cappedLines, 1) << "the ads' trace says why";
    // Past the cap, counted from the fill, the slot fills again.
    while (r.w.scene->clock().realtime() < c.capS + 0.5) r.w.scene->frame(kFrame);
    // For the 90 s cap this load is asked at about 90.5 s of real time and has 2 s to be answered.
    loadAndWait();
    EXPECT_EQ(loaded, 2);
  }
}
