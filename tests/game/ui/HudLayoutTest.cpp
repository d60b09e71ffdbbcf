// The gameplay HUD of the game's own content at phone and desktop window
// shapes, in either hand and either text size: on every screen of the level
// (briefing, play, the panels, the settings) with a caption up, no control,
// text, the banner or the teacher's corner view overlaps another, and all
// of them lie on the screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "adnet/Banner.h"
#include "adnet/Networks.h"
#include "engine/core/Camera.h"
#include "engine/Run.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/store/Store.h"
#include "game/GameWorld.h"
#include "game/ui/Captions.h"
#include "game/ui/PlayerSettings.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Box {
  std::string name;
  engine::Rect r;
};

// Elements that others sit on by design: the look area under the right
// half, a panel's dimming and card, the objective's pill.
const std::set<std::string> kBackdrops{"LookArea", "Dim", "Card", "Back"};

// What covers the rest of the HUD on a screen: a panel, or the hint card
// over the briefing; empty when nothing does.
std::string coverOf(const std::string& screen) {
  if (screen == "HintCard") return "HudCanvas/Briefing/HintCard";
  if (screen.find("Panel") != std::string::npos) return "HudCanvas/" + screen;
  return "";
}

class HudLayout : public ::testing::Test {
 public:
  HudLayout() {
    testworld::prepareGame(w);
    net = &adnet::installAdNetworks(*w.scene, adnet::AdConfig(true));
  }

  void SetUp() override {
    scene().store().setInt("Captions", 1);
    scene().loadNow(2);
    ASSERT_EQ(scene().sceneName(), "gameplay");
    // The banner the menu shows stays on through the level.
    auto& banner = net->admob().createBanner("banner", "unit", adnet::BannerSize::Standard,
                                             adnet::BannerCorner::TopRight);
    banner.load();
    w.run(1.2, kFrame);
    ASSERT_TRUE(banner.onScreen());
  }

  engine::Scene& scene() { return *w.scene; }
  engine::Object& hud(const std::string& path) {
    engine::Object* o = scene().findPath("HudCanvas/" + path);
    if (!o) throw std::runtime_error("the HUD has no " + path);
    return *o;
  }

  // One screen of the level: the briefing, its hint card, play with every
  // control the level can show at once, the catch (the controls gone), or
  // one of the panels, which dim play and cover it.
  void show(const std::string& screen) {
    bool play = screen == "Play" || screen.find("Panel") != std::string::npos;
    hud("Briefing").setActive(screen == "Briefing" || screen == "HintCard");
    hud("Briefing/HintCard").setActive(screen == "HintCard");
    engine::Component* gp = scene().find("GameController")->componentByType("GPController");
    scene().callOperation(*gp, play ? "ShowControlles" : "HideControlles");
    hud("TaskBt").setActive(play);
    hud("Carried/NeedleIcon").setActive(play);
    for (const char* panel : {"PausePanel", "FailPanel", "CompletePanel", "MapPanel", "CaughtText", "SettingsPanel"})
      hud(panel).setActive(screen == panel);
    // The longest caption the game has, up on every screen.
    scene().findPath("HudCanvas/CaptionLine")->get<game::Captions>().show("[10 seconds left!]", 60);
  }

  // The player's hand and text size, as the settings screen sets them.
  void settle(bool leftHanded, bool largeText) {
    scene().store().setInt("LeftHanded", leftHanded);
    scene().store().setInt("LargeText", largeText);
    scene().find("Settings")->get<game::PlayerSettings>().apply();
  }
  engine::Rect rectOf(const std::string& path) {
    for (auto& e : scene().service<engine::Ui>().elements())
      if (e.object->path() == "HudCanvas/" + path) return {e.min, e.max};
    throw std::runtime_error("nothing drawn at " + path);
  }

  // What a finger could see apart on the screen: each element with the
  // parts inside it (a button's label, the banner's text) counted as one.
  // On a panel's or the hint card's screen only it and the banner count:
  // it covers the rest.
  std::vector<Box> boxes(const std::string& screen) {
    bool play = screen == "Play";
    const std::string cover = coverOf(screen);
    std::vector<Box> out;
    auto all = scene().service<engine::Ui>().elements();
    std::set<engine::Object*> listed;
    for (auto& e : all) listed.insert(e.object);
    for (auto& e : all) {
      bool inner = false;
      for (engine::Object* p = e.object->parent(); p && !inner; p = p->parent()) inner = listed.count(p) > 0;
      std::string path = e.object->path();
      bool covered = !cover.empty() && path.rfind(cover, 0) != 0 && path.rfind("AdBanner", 0) != 0;
      // The briefing draws its dimming over the caption line.
      covered = covered ||
                (path.rfind("HudCanvas/CaptionLine", 0) == 0 && (screen == "Briefing" || screen == "HintCard"));
      if (!inner && !covered && !kBackdrops.count(e.object->name())) out.push_back({path, {e.min, e.max}});
    }
    engine::Vec2 s = scene().service<engine::Ui>().screenSize();
    scene().forEachObject([&](engine::Object& o) {
      auto* cam = o.getComponent<engine::Camera>();
      // The corner view films the teacher in play, whatever she does now.
      // A camera that clears only depth draws into the picture under it.
      if (!play || !cam || cam->rect == engine::Vec4(0, 0, 1, 1) || cam->clearFlags == "Depth") return;
      // Viewport rects count from the bottom-left corner.
      engine::Vec4 v = scene().service<engine::Ui>().placedViewport(cam->rect);
      out.push_back({o.path(), {{v.x * s.x, (1 - v.y - v.w) * s.y}, {(v.x + v.z) * s.x, (1 - v.y) * s.y}}});
    });
    return out;
  }

  engine::Run w{PH_SOURCE_CONTENT, ""};
  adnet::Networks* net = nullptr;
};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string describe(const Box& b) {
  return b.name + " [" + std::to_string(int(b.r.min.x)) + "," + std::to_string(int(b.r.min.y)) + " - " +
         std::to_string(int(b.r.max.x)) + "," + std::to_string(int(b.r.max.y)) + "]";
}

// Every screen at every size, in both hands and both text sizes: nothing
// overlaps, all lies inside the safe area (the whole screen when there are
// no insets), the banner shows.
void checkScreens(HudLayout& t, engine::Vec4 insets) {
  const engine::Vec2 sizes[] = {{1024, 768}, {1920, 1080}, {2520, 1080}, {768, 1024}, {1080, 2520}, {844, 390}};
  const char* screens[] = {"Briefing",      "HintCard", "Play",       "PausePanel",   "FailPanel",
                           "CompletePanel", "MapPanel", "CaughtText", "SettingsPanel"};
  engine::Ui& ui = t.scene().service<engine::Ui>();
  for (int hands = 0; hands < 4; ++hands) {
    bool left = hands & 1, large = hands & 2;
    t.settle(left, large);
    for (const char* screen : screens) {
      t.show(screen);
      for (engine::Vec2 size : sizes) {
        SCOPED_TRACE(std::string(screen) + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) +
                     (left ? ", left-handed" : ", right-handed") + (large ? ", large text" : ""));
        ui.setScreenSize(size);
        ui.setSafeInsets(insets.x, insets.y, insets.z, insets.w);
        engine::Rect safe = ui.safeArea();
        std::vector<Box> all = t.boxes(screen);
        std::string names;
        for (const Box& b : all) names += " " + b.name;
        ASSERT_GE(all.size(), std::string(screen) == "Play" ? 12u : 2u) << names;
        bool banner = false;
        for (size_t i = 0; i < all.size(); ++i) {
          const engine::Rect& r = all[i].r;
          banner = banner || all[i].name.find("AdStrip") != std::string::npos;
          EXPECT_TRUE(r.min.x >= safe.min.x - 0.5f && r.min.y >= safe.min.y - 0.5f && r.max.x <= safe.max.x + 0.5f &&
                      r.max.y <= safe.max.y + 0.5f)
              << describe(all[i]) << " leaves the safe area";
          for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(overlap(r, all[j].r)) << describe(all[i]) << " overlaps " << describe(all[j]);
        }
        EXPECT_TRUE(banner);
        EXPECT_FLOAT_EQ(ui.textScale(), large ? 1.3f : 1.0f);
        if (std::string(screen) != "Play") continue;
        // The stick goes with the chosen hand, the task button the other way.
        float middle = size.x / 2;
        EXPECT_EQ(t.rectOf("Joystick").center().x > middle, left);
        EXPECT_EQ(t.rectOf("TaskBt").center().x > middle, !left);
        EXPECT_EQ(t.rectOf("JumpBt").center().x > middle, !left);
        // A portrait phone may have the stick's buttons left of the middle.
        EXPECT_EQ(t.rectOf("CameraBt").center().x > t.rectOf("TaskBt").center().x, left);
      }
    }
  }
}

TEST_F(HudLayout, NothingOverlapsAndAllIsOnScreenFromFourByThreeToTwentyOneByNineBothWays) {
  checkScreens(*this, {0, 0, 0, 0});
}

// A phone's notch at either side and its home bar at the bottom.
TEST_F(HudLayout, NothingOverlapsAndAllIsInsideANotchedPhonesSafeArea) { checkScreens(*this, {47, 0, 47, 21}); }

}  // namespace
