/*
 * Checks the promotion icons that change in turn while their object is active, and the address a
 * tap opens. Each test activates an icon object, which starts its cycle at the first icon, and
 * then advances time around the 3.1 s switch. The shown sprite path tells which icon is current,
 * and the "url" trace lines tell what was opened.
 */
#include "AdsFixture.h"
#include "engine/ui/Graphic.h"
#include "game/ads/SwapAdIcons.h"

using adstest::AdsTest;
using adstest::kStartUp;

namespace {

// The start-up scene's promotion icons, still inactive.
class IconsTest : public AdsTest {
 protected:
  IconsTest() { scene().loadNow(kStartUp); }
  engine::Object& icon(const char* name) { return scene().get("Canvas").child(name); }
  std::string sprite(const char* name) { return icon(name).get<engine::Image>().sprite.path; }
  std::string shown() { return sprite("AdIcon"); }
  std::vector<std::string> urlsOpened() {
    std::vector<std::string> out;
    for (auto& l : w.trace.lines("url")) out.push_back(nlohmann::json::parse(l)["url"]);
    return out;
  }
};

TEST_F(IconsTest, ThreeIconsTakeTurnsEvery3Point1Seconds) {
  icon("AdIcon").setActive(true);
  EXPECT_EQ(shown(), "icons/icon0.png");
  std::vector<std::string> seen;
  for (int turn = 0; turn < 4; ++turn) {
    run(3.0);
    seen.push_back(shown());
    run(0.1);
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"icons/icon0.png", "icons/icon1.png", "icons/icon2.png", "icons/icon0.png"}));
}

TEST_F(IconsTest, ATapOpensTheAddressOfTheIconOnScreen) {
  icon("AdIcon").setActive(true);
  // At 7.0 s the switches at 3.1 and 6.2 s have passed and the one at 9.3 s has not, which leaves
  // the third icon.
  run(7.0);
  ASSERT_EQ(shown(), "icons/icon2.png");
  scene().service<engine::Ui>().queueClick("AdIcon", [](const engine::ClickResult& r) { EXPECT_TRUE(r.ran) << r.why; });
  scene().frame(adstest::kFrame);
  EXPECT_EQ(urlsOpened(), (std::vector<std::string>{"https://example.com/two"}));
}

TEST_F(IconsTest, ASingleIconNeverRotatesAndOpensItsAddress) {
  icon("OneIcon").setActive(true);
  // Ten seconds would hold three switches if there were more than one icon.
  run(10);
  EXPECT_EQ(sprite("OneIcon"), "icons/icon2.png");
  icon("OneIcon").get<game::SwapAdIcons>().GotoLink();
  EXPECT_EQ(urlsOpened(), (std::vector<std::string>{"https://example.com/only"}));
}

TEST_F(IconsTest, ReactivatingRestartsAtTheFirstIconAndDropsThePendingSwitch) {
  icon("AdIcon").setActive(true);
  // The icon changed at 3.1 s and the next change would come at 6.2 s; the object is off from 4.0
  // to 5.0 s.
  run(4.0);
  ASSERT_EQ(shown(), "icons/icon1.png");
  icon("AdIcon").setActive(false);
  run(1.0);
  icon("AdIcon").setActive(true);
  EXPECT_EQ(shown(), "icons/icon0.png");
  EXPECT_EQ(icon("AdIcon").get<game::SwapAdIcons>().iconOnScreen(), 0);
  // The old cycle's switch was due 1.2 s later; the new one waits 3.1 s.
  run(3.0);
  EXPECT_EQ(shown(), "icons/icon0.png");
  // This makes 3.2 s since the reactivation, just past the new cycle's first switch.
  run(0.2);
  EXPECT_EQ(shown(), "icons/icon1.png");
}

TEST_F(IconsTest, ATimeScaleOfZeroHoldsTheIcon) {
  icon("AdIcon").setActive(true);
  run(1.0);
  scene().clock().setTimeScale(0);
  run(10.0);
  EXPECT_EQ(shown(), "icons/icon0.png");
  scene().clock().setTimeScale(1);
  // Only scaled time counts: 1.0 s before the stop and 2.0 s after it make 3.0 s, and the next 0.2
  // s crosses 3.1 s.
  run(2.0);
  EXPECT_EQ(shown(), "icons/icon0.png");
  run(0.2);
  EXPECT_EQ(shown(), "icons/icon1.png");
}

}  // namespace
