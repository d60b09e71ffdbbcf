// The menu scene played through the real program: start-up order, coins,
// banner and interstitial, the sound switch, the exit panel and the links.
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

constexpr double kFrame = 1.0 / 60;

const json kAdmobInterstitialShow = {{"net", "admob"}, {"op", "show"}, {"slot", "interstitial"}};
const json kAdmobBannerShow = {{"net", "admob"}, {"op", "show"}, {"slot", "banner"}};

TEST(MenuScenario, FreshInstallStoresFiftyCoinsAndShowsOnlyTheBanner) {
  Outcome r = runScenario("fresh-install.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> menu = r.sceneVisit(0);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0]["name"], "menu");

  // The ad objects come up 0.1 s after the first frame, the menu 0.1 s later.
  auto ads = matching(menu, "active", {{"obj", "Ads"}, {"on", true}});
  auto mainMenu = matching(menu, "active", {{"obj", "MainMenu"}, {"on", true}});
  ASSERT_EQ(ads.size(), 1u);
  ASSERT_EQ(mainMenu.size(), 1u);
  EXPECT_NEAR(ads[0]["t"].get<double>(), kFrame + 0.1, 1e-3);
  EXPECT_NEAR(mainMenu[0]["t"].get<double>() - ads[0]["t"].get<double>(), 0.1, 1e-3);

  EXPECT_EQ(matching(menu, "prefs", {{"key", "Coins"}, {"value", 50}}).size(), 1u);
  EXPECT_EQ(matching(menu, "text", {{"obj", "CoinsText"}, {"value", "50"}}).size(), 1u);

  // The banner is created by the start-up before the menu asks to show it.
  int created = r.find("ad", {{"net", "admob"}, {"op", "create"}, {"slot", "banner"}});
  int shown = r.find("ad", kAdmobBannerShow);
  ASSERT_GE(created, 0);
  ASSERT_GT(shown, created);
  EXPECT_GT(shown, r.find("active", {{"obj", "MainMenu"}, {"on", true}}));
  EXPECT_TRUE(matching(menu, "ad", kAdmobInterstitialShow).empty()) << "no interstitial on the first display";
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
}

// With the networks' interstitial cap lifted: what the game's dispatch asks.
TEST(MenuScenario, SecondDisplayOfTheRunRequestsAnInterstitial) {
  Outcome r = runScenario("second-display.json", "--ads '" PH_TEST_DATA "/uncapped-ads.json'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> first = r.sceneVisit(0, 0), second = r.sceneVisit(0, 1);
  ASSERT_FALSE(second.empty()) << "the back button of the level select leads to the menu";

  EXPECT_TRUE(matching(first, "ad", kAdmobInterstitialShow).empty());
  // The interstitial shown on entering the level select is still reloading
  // when the menu comes back, so it is shown as soon as it loads.
  EXPECT_EQ(matching(second, "ad", kAdmobInterstitialShow).size(), 1u);
  EXPECT_EQ(matching(second, "ad", kAdmobBannerShow).size(), 1u);
  // The ads are set up once per run: nothing is created or initialised again.
  EXPECT_TRUE(matching(second, "ad", {{"op", "create"}}).empty());
  EXPECT_TRUE(matching(second, "ad", {{"op", "init"}}).empty());

  // A stored total is shown as it is, both times, and never rewritten.
  EXPECT_EQ(matching(first, "text", {{"obj", "CoinsText"}, {"value", "250"}}).size(), 1u);
  EXPECT_EQ(matching(second, "text", {{"obj", "CoinsText"}, {"value", "250"}}).size(), 1u);
  EXPECT_EQ(r.events("prefs", {{"key", "Coins"}}).size(), 1u) << "only the script's own write";
}

// The default profile fills one interstitial per 90 s: the menu's second
// request, soon after the level select's, gets no ad, and nothing covers
// the menu.
TEST(MenuScenario, TheDefaultProfileCapsTheSecondInterstitial) {
  Outcome r = runScenario("second-display.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> second = r.sceneVisit(0, 1);
  ASSERT_FALSE(second.empty());
  EXPECT_FALSE(matching(second, "ad", {{"net", "admob"}, {"op", "capped"}, {"slot", "interstitial"}}).empty());
  EXPECT_TRUE(matching(second, "ad", {{"net", "admob"}, {"op", "opened"}, {"slot", "interstitial"}}).empty());
  EXPECT_EQ(r.events("ad", {{"net", "admob"}, {"op", "opened"}, {"slot", "interstitial"}}).size(), 1u);
}

TEST(MenuScenario, SoundButtonTwiceTogglesTwiceWithoutErrors) {
  Outcome r = runScenario("sound-twice.json");
  ASSERT_EQ(r.status, 0) << r.err;
  for (int step : {0, 1}) EXPECT_EQ(r.step(step)["status"], "ran") << "step " << step;
  EXPECT_EQ(r.events("call", {{"obj", "MainMenu"}, {"comp", "MenuController"}, {"op", "SoundToggle"}}).size(), 2u);
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
}

TEST(MenuScenario, ExitNoHidesThePanelAndExitYesQuitsWithStatusZero) {
  Outcome r = runScenario("exit.json", "--max-seconds 30");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<bool> panel;
  for (const json& e : r.events("active", {{"obj", "ExitPanel"}})) panel.push_back(e["on"].get<bool>());
  EXPECT_EQ(panel, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(r.events("call", {{"op", "ExitYes"}}).size(), 1u);

  // The run ends at the button, long before --max-seconds, with the store saved.
  int save = r.find("prefs", {{"key", "save"}});
  int quit = r.find("quit");
  ASSERT_GE(save, 0);
  ASSERT_GT(quit, save);
  EXPECT_NEAR(r.trace[quit]["rt"].get<double>(), 2.0, 2 * kFrame);
}

TEST(MenuScenario, LinksOpenTheConfiguredAddresses) {
  Outcome r = runScenario("links.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> urls;
  for (const json& e : r.events("url")) urls.push_back(e["url"]);
  ASSERT_EQ(urls.size(), 4u);
  EXPECT_NE(urls[0].find("details?id="), std::string::npos) << "the store page: " << urls[0];
  EXPECT_NE(urls[1].find("privacy"), std::string::npos) << urls[1];
  // The promotion icon changes 3.1 s after the menu appears: the first tap
  // opens the first icon's address, the later tap the second's.
  EXPECT_NE(urls[2], urls[3]);
  for (const std::string& u : urls) EXPECT_EQ(u.rfind("https://", 0), 0u) << u;
}

TEST(MenuScenario, TheGearOpensTheSettingsWhoseChoicesAreStoredAtOnce) {
  Outcome r = runScenario("menu-settings.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  EXPECT_TRUE(r.events("script", {{"status", "ignored"}}).empty()) << r.events("script", {{"status", "ignored"}})[0];
  EXPECT_EQ(r.events("active", {{"obj", "SettingsPanel"}, {"on", true}}).size(), 1u);
  EXPECT_EQ(r.events("active", {{"obj", "SettingsPanel"}, {"on", false}}).size(), 1u);
  // Muted and never chosen, captions were on: the click turns them off.
  EXPECT_EQ(r.events("prefs", {{"key", "Captions"}, {"value", 0}}).size(), 1u);
  EXPECT_EQ(r.events("prefs", {{"key", "LargeText"}, {"value", 1}}).size(), 1u);
  // Only what was chosen is stored.
  for (const char* key : {"MusicVolume", "EffectsVolume", "LookSensitivity", "Vibration", "LeftHanded", "Quality"})
    EXPECT_TRUE(r.events("prefs", {{"key", key}}).empty()) << key;
}

}  // namespace
