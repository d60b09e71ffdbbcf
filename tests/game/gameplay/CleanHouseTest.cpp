// The game's own house played level after level in one run: whatever a
// level's prank and ending changed, the next level starts from the house
// its content describes, the same as a run that started at that level.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/content/Material.h"
#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "game/GameWorld.h"
#include "game/gameplay/GPController.h"
#include "game/teacher/TriggerHandler.h"

namespace {

using game::GPController;

constexpr float kFrame = 1.0f / 30;
constexpr int kGameplay = 2;

struct Prank {
  const char* pickUp;
  const char* use;
  bool GPController::*inRange;
};

// Each level's pick-up and use spot, level 1 first.
const Prank kPranks[] = {
    {"Level1/NeedlePickup", "Level1/NeedleMarker/NeedleUse", &GPController::inNeedle},
    {"Level2/HammerPickup", "Level2/HammerMarker/HammerUse", &GPController::inHammer},
    {"Level3/ShampooPickup", "Level3/ShampooUse", &GPController::inShampoo},
    {"Level4/ScissorPickup", "Level4/ScissorMarker/ScissorUse", &GPController::inScissor},
};

class HouseRun {
 public:
  HouseRun() { testworld::prepareGame(w); }

  GPController& gp() { return *GPController::gpScript(*w.scene); }
  engine::Object& obj(const std::string& path) {
    engine::Object* o = w.scene->findPath(path);
    if (!o) throw std::runtime_error("the house has no object " + path);
    return *o;
  }

  // The level loaded and its play pressed, as the briefing's PLAY does.
  void play(int level) {
    w.store.setInt("CurrentLevel", level);
    w.scene->loadNow(kGameplay);
    w.scene->frame(kFrame);
    w.scene->callOperation(gp(), "PlayButton");
    w.scene->frame(kFrame);
  }

  // The item picked up and used at its spot, then the level's ending
  // played as her result check starts it on a done prank.
  void prank(int level) {
    const Prank& p = kPranks[level - 1];
    for (const char* spot : {p.pickUp, p.use}) {
      gp().otherObj = &obj(spot);
      gp().*p.inRange = true;
      gp().PerformTask();
    }
    ASSERT_TRUE(gp().taskCompleted);
    w.scene->callOperation(obj("Teacher").get<game::TriggerHandler>(), "CheckResult");
    w.run(4, kFrame);
  }

  // What the house shows: every object's activity, its components, and
  // what each renderer draws with.
  std::vector<std::string> look() {
    std::vector<std::string> out;
    w.scene->forEachObject([&](engine::Object& o) {
      std::string line = o.path() + (o.activeSelf() ? " on" : " off");
      for (auto& c : o.components()) {
        const engine::Component& component = *c;
        line += std::string(" ") + typeid(component).name();
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) {
          const engine::Material& m = r->sharedMaterial();
          line += "[" + m.mainTexture.path + " " + std::to_string(m.color.r) + "," + std::to_string(m.color.g) + "," +
                  std::to_string(m.color.b) + "," + std::to_string(m.color.a) + "]";
        }
      }
      out.push_back(line);
    });
    return out;
  }

  engine::Run w{PH_TEST_DATA "/../content", ""};
};

struct Pair {
  int prank;
  int later;
};

class CleanHouse : public ::testing::TestWithParam<Pair> {};

TEST_P(CleanHouse, ALaterLevelStartsAsIfTheRunHadStartedThere) {
  const Pair& c = GetParam();
  HouseRun played;
  played.play(c.prank);
  played.prank(c.prank);
  played.play(c.later);
  HouseRun fresh;
  fresh.play(c.later);
  std::vector<std::string> after = played.look(), clean = fresh.look();
  ASSERT_EQ(after.size(), clean.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], clean[i]);
  EXPECT_TRUE(played.w.log.errors().empty()) << played.w.log.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, CleanHouse,
                         ::testing::Values(Pair{1, 2}, Pair{1, 3}, Pair{1, 4}, Pair{2, 3}, Pair{2, 4}, Pair{3, 4}),
                         [](const auto& info) {
                           return "Prank" + std::to_string(info.param.prank) + "Then" +
                                  std::to_string(info.param.later);
                         });

}  // namespace
