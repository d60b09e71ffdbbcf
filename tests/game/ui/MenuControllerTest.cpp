/*
 * Drives the menu screen in a headless run and checks its coins, ads, sound button, exit panel,
 * links and way to the level select. The menu object starts inactive: a test loads the scene,
 * calls setUpAds() if it looks at ads, and then display() to activate the menu. The sound state
 * and the ad service outlast scene loads, so some tests leave the menu and come back. The last
 * test uses the game's own content instead, where the menu comes up by itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adnet/Networks.h"
#include "engine/audio/Audio.h"
#include "engine/Run.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/ui/MenuController.h"
#include "game/GameWorld.h"

namespace {

constexpr float kFrame = 1.0f / 50;
constexpr int kMenu = 0, kLevels = 1;

// The menu scene of the test data in a headless run with sound and the ad
// networks: the menu object is activated by the test once the ad service
// has its banner and a loaded interstitial, as the scene's staggered start
// does in the game.
class MenuControllerTest : public ::testing::Test {
 protected:
  MenuControllerTest() {
    engine::registerUiTypes(w.types);
    game::registerGameTypes(w.types);
    w.log.setEcho(false);
    w.trace.captureLines(true);
    adnet::installAdNetworks(*w.scene, adnet::AdConfig(true));
    engine::installAudio(*w.scene);
  }
  // No step of the menu may fail quietly behind a passing check.
  void TearDown() override {
    // Runs after each test of this fixture, so an error logged on the way fails a test whose own
    // checks passed.
    for (auto& e : w.log.errors()) ADD_FAILURE() << e;
  }
  engine::Scene& scene() { return *w.scene; }
  void run(double seconds) { w.run(seconds, kFrame); }
  // Needs the menu scene loaded first, as the ad service comes from it. The 1.1 seconds give the
  // banner and the interstitial time to load.
  void setUpAds() {
    game::AdsManager& ads = *game::AdsManager::Instance(scene());
    ads.initAdmobBanner("banner-unit");
    ads.initAdmobInterstitial("interstitial-unit");
    run(1.1);
  }
  void display() {
    // Cleared before the menu wakes, so shows() reports this display alone.
    w.trace.clearLines();
    scene().findPath("Menu")->setActive(true);
    scene().frame(kFrame);
  }
  // The ad shows of the last display, in order: "banner", "interstitial".
  std::vector<std::string> shows() {
    std::vector<std::string> out;
    for (auto& line : w.trace.lines("ad")) {
      auto j = nlohmann::json::parse(line);
      // Other ad operations are traced too; only shows are kept, in the order they happened.
      if (j["op"] == "show") out.push_back(j["slot"]);
    }
    return out;
  }
  engine::Object& ui(const std::string& name) { return *scene().findPath("Canvas/" + name); }
  void click(const std::string& name) { ui(name).get<engine::Button>().click(); }

  engine::Run w{PH_TEST_DATA "/game/ui/data", ""};
};

// With no coins stored, the menu grants 50. An interstitial has been requested as well, so its
// absence from the list is the menu's choice.
TEST_F(MenuControllerTest, FirstLaunchStoresAndShowsFiftyCoinsWithTheBannerOnly) {
  scene().loadNow(kMenu);
  setUpAds();
  display();
  EXPECT_EQ(w.store.getInt("Coins"), 50);
  EXPECT_EQ(ui("Coins").get<engine::Text>().text(), "50");
  EXPECT_EQ(shows(), std::vector<std::string>{"banner"});
}

TEST_F(MenuControllerTest, LaterDisplaysShowAnInterstitialBeforeTheBanner) {
  w.store.setInt("Coins", 250);
  scene().loadNow(kMenu);
  setUpAds();
  display();
  // Leaving and returning gives a fresh, inactive menu, while the ads set up before are still
  // there; setUpAds() is not called again.
  scene().loadNow(kLevels);
  scene().loadNow(kMenu);
  scene().frame(kFrame);
  display();
  EXPECT_EQ(shows(), (std::vector<std::string>{"interstitial", "banner"}));
  EXPECT_EQ(ui("Coins").get<engine::Text>().text(), "250");
}

TEST_F(MenuControllerTest, SoundButtonTwiceReturnsToSoundAndTheOnPicture) {
  scene().loadNow(kMenu);
  display();
  auto& image = ui("SoundBt").get<engine::Image>();
  click("SoundBt");
  EXPECT_TRUE(scene().service<engine::Audio>().paused());
  EXPECT_EQ(image.sprite.path, "sprites/sound-off.png");
  click("SoundBt");
  EXPECT_FALSE(scene().service<engine::Audio>().paused());
  EXPECT_EQ(image.sprite.path, "sprites/sound-on.png");
}

TEST_F(MenuControllerTest, PauseOutlivesAReturnToTheMenuAndItsPictureShowsIt) {
  scene().loadNow(kMenu);
  display();
  click("SoundBt");
  // The pause must survive both loads, and the new menu has to choose its picture from the sound
  // state, not from a click.
  scene().loadNow(kLevels);
  scene().loadNow(kMenu);
  display();
  EXPECT_TRUE(scene().service<engine::Audio>().paused());
  EXPECT_EQ(ui("SoundBt").get<engine::Image>().sprite.path, "sprites/sound-off.png");
  click("SoundBt");
  EXPECT_FALSE(scene().service<engine::Audio>().paused());
  EXPECT_EQ(ui("SoundBt").get<engine::Image>().sprite.path, "sprites/sound-on.png");
}

TEST_F(MenuControllerTest, ExitYesSavesTheStoreThenQuits) {
  scene().loadNow(kMenu);
  display();
  click("ExitBt");
  EXPECT_TRUE(ui("ExitPanel").activeSelf());
  click("ExitPanel/NoBt");
  EXPECT_FALSE(ui("ExitPanel").activeSelf());
  EXPECT_FALSE(scene().quitRequested());
  // Drops earlier lines, so the single "prefs" line counted below can only come from ExitYes.
  w.trace.clearLines();
  scene().get("Menu").get<game::MenuController>().ExitYes();
  EXPECT_TRUE(scene().quitRequested());
  EXPECT_EQ(w.trace.lines("prefs").size(), 1u);
}

TEST_F(MenuControllerTest, StorePageAndPrivacyPolicyOpenTheirAddresses) {
  scene().loadNow(kMenu);
  display();
  std::vector<std::string> opened;
  // Replaces the platform's way of opening a page: the address is recorded, and true reports that
  // it opened. The hook refers to a local list, so it is only good within this test.
  scene().platform().openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  auto& menu = scene().get("Menu").get<game::MenuController>();
  menu.RateUs();
  menu.PrivacyPolicy();
  EXPECT_EQ(opened, (std::vector<std::string>{menu.rateUsUrl, menu.privacyPolicyUrl}));
  // Two empty addresses would also pass the comparison above.
  EXPECT_FALSE(menu.rateUsUrl.empty());
}

TEST_F(MenuControllerTest, PlayLoadsTheLevelSelect) {
  scene().loadNow(kMenu);
  display();
  click("PlayBt");
  // The click only asks for the load, which is carried out in the next frame.
  scene().frame(kFrame);
  EXPECT_EQ(scene().sceneIndex(), kLevels);
}

}  // namespace

namespace {

// A page in a browser cannot stop the program: the menu of the game's own
// content offers Exit only where the program can quit.
TEST(MenuOnAPage, ShowsExitOnlyWhereTheProgramCanQuit) {
  for (bool canQuit : {true, false}) {
    engine::Run w{PH_SOURCE_CONTENT, ""};
    testworld::prepareGame(w);
    adnet::installAdNetworks(*w.scene, adnet::AdConfig(true));
    // Set before the load, so the menu already knows it when it comes up.
    w.scene->platform().canQuit = canQuit;
    w.scene->loadNow(kMenu);
    // Long enough for the staggered start to bring the menu up.
    w.run(2.0, kFrame);
    // Without this check, a menu that never appeared would pass for one that hides Exit.
    ASSERT_NE(w.scene->find("PlayBt"), nullptr) << "the menu is up";
    EXPECT_EQ(w.scene->find("ExitBt") != nullptr, canQuit);
    EXPECT_EQ(w.scene->find("ExitCaption") != nullptr, canQuit);
  }
}

}  // namespace
