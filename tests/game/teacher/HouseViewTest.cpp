// The views that film the teacher in the game's own house: at the end of
// every level and when she catches the player around the house, the
// camera stands inside the house, in no collider, over the floor she
// stands on, with a clear line to her head.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/core/Camera.h"
#include "engine/Run.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameWorld.h"
#include "game/camera/ClearView.h"
#include "game/gameplay/GPController.h"

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kGameplay = 2;
// The house's walls stand on x = ±10 and z = ±7, 0.2 thick; the rooms are
// 3 high.
constexpr float kHalfWidth = 9.9f, kHalfDepth = 6.9f, kHeight = 3.0f;

// Whether `p` lies inside the collider's shape.
bool contains(const engine::Collider& c, engine::Vec3 p) {
  const engine::Shape s = c.shape();
  const engine::Vec3 local = c.object().transform().inverseTransformPoint(p) - s.center;
  if (auto* box = std::get_if<engine::BoxShape>(&s.geometry))
    return glm::all(glm::lessThan(glm::abs(local), box->halfExtents));
  if (auto* sphere = std::get_if<engine::SphereShape>(&s.geometry)) return glm::length(local) < sphere->radius;
  if (auto* capsule = std::get_if<engine::CapsuleShape>(&s.geometry)) {
    const float half = std::max(capsule->height / 2 - capsule->radius, 0.0f);
    const engine::Vec3 axis{0, std::clamp(local.y, -half, half), 0};
    return glm::length(local - axis) < capsule->radius;
  }
  return false;  // the house has no mesh colliders until the dress is cut
}

class HouseViews : public ::testing::Test {
 protected:
  HouseViews() { testworld::prepareGame(w); }

  engine::Scene& scene() { return *w.scene; }
  game::GPController& gp() { return *game::GPController::gpScript(scene()); }
  engine::Object& obj(const std::string& path) {
    engine::Object* o = scene().findPath(path);
    if (!o) throw std::runtime_error("the house has no object " + path);
    return *o;
  }
  engine::Object& teacher() { return obj("Teacher"); }
  engine::Object& head() { return obj("Teacher/Model/Head"); }
  engine::Physics& physics() { return scene().service<engine::Physics>(); }

  void play(int level) {
    w.store.setInt("CurrentLevel", level);
    w.store.setInt("LevelLock", 4);
    scene().loadNow(kGameplay);
    // The briefing: a second to read it before play.
    w.run(1, kFrame);
    scene().callOperation(gp(), "PlayButton");
  }
  // Far out in the garden, out of her sight.
  void sendPlayerAway() { obj("Player").transform().setPosition({30, 0, 30}); }
  bool ended() { return obj("HudCanvas/FailPanel").activeSelf() || obj("HudCanvas/CompletePanel").activeSelf(); }

  // The scripted views of hers that are on: all but the corner view.
  std::vector<engine::Object*> views() {
    std::vector<engine::Object*> out;
    for (auto& c : teacher().children())
      if (c->activeInHierarchy() && c->name() != "CCTV" && c->getComponent<engine::Camera>()) out.push_back(c.get());
    return out;
  }

  const engine::Collider* floorUnder(engine::Vec3 p) {
    auto hit = physics().raycast(p, {0, -1, 0}, 10, 1u << scene().content().layerByName("Floors"));
    return hit ? hit->collider : nullptr;
  }

  // Every frame of `seconds` (or up to the end panel) with one of her
  // scripted views on, checked; how many such frames there were.
  int checkViews(double seconds, const std::string& where) {
    int frames = 0;
    for (double t = 0; t < seconds && !ended(); t += kFrame, scene().frame(kFrame))
      for (engine::Object* v : views()) {
        ++frames;
        expectGoodView(*v, where + " " + v->name() + " at " + std::to_string(t) + " s");
      }
    return frames;
  }

  void expectGoodView(engine::Object& view, const std::string& what) {
    const engine::Vec3 p = view.transform().position();
    const engine::Vec3 h = head().transform().position();
    SCOPED_TRACE(what + ", view at " + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z));
    EXPECT_TRUE(std::abs(p.x) < kHalfWidth && std::abs(p.z) < kHalfDepth && p.y > 0 && p.y < kHeight)
        << "inside the house";
    scene().forEachObject([&](engine::Object& o) {
      if (!o.activeInHierarchy()) return;
      for (auto& c : o.components()) {
        auto* col = dynamic_cast<engine::Collider*>(c.get());
        if (col && col->enabled() && !col->isTrigger) {
          EXPECT_FALSE(contains(*col, p)) << "inside the collider of " << o.path();
        }
      }
    });
    const auto mask = static_cast<std::uint32_t>(view.get<game::ClearView>().blockMask);
    EXPECT_FALSE(physics().linecast(h, p, mask)) << "a clear line to her head";
    EXPECT_EQ(floorUnder(p), floorUnder(h)) << "over the floor she stands on";
  }

  engine::Run w{PH_TEST_DATA "/../content", ""};
};

TEST_F(HouseViews, EveryLevelFilmsHerFromInsideHerRoomToItsEnd) {
  struct Case {
    int level;
    bool pranked;
  };
  // Level 1 also ends in a failure she sits down for; the others fail at once.
  for (Case c : {Case{1, true}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true}}) {
    const std::string name = "level " + std::to_string(c.level) + (c.pranked ? " pranked" : " not pranked");
    play(c.level);
    sendPlayerAway();
    gp().taskCompleted = c.pranked;
    EXPECT_GT(checkViews(200, name), 0) << name;
    EXPECT_TRUE(obj(c.pranked ? "HudCanvas/CompletePanel" : "HudCanvas/FailPanel").activeSelf()) << name;
  }
}

TEST_F(HouseViews, ACatchFilmsHerFromInsideHerRoom) {
  struct Place {
    const char* name;
    engine::Vec3 teacher;
    float yaw;
  };
  // She faces the player, who stands half a metre in front of her.
  const Place places[] = {
      {"the bedroom door", {2, 0, 1.7f}, 180},
      {"the hallway", {-6, 0, 0}, 90},
      {"the living room, facing the bookshelf", {-1, 0, 5.6f}, 0},
      {"the entry, facing its bookshelf", {-1.6f, 0, -4.5f}, -90},
      {"the bathroom, facing the tub", {7.5f, 0, -5.4f}, 180},
  };
  for (const Place& at : places) {
    play(1);
    // Past her good morning, on her way again.
    w.run(8, kFrame);
    auto& agent = teacher().get<engine::NavMeshAgent>();
    agent.setEnabled(false);
    teacher().transform().setPosition(at.teacher);
    teacher().transform().setEulerAngles({0, at.yaw, 0});
    agent.setEnabled(true);
    const engine::Vec3 ahead = engine::angleAxis(at.yaw, engine::kUp) * engine::Vec3{0, 0, 0.5f};
    obj("Player").transform().setPosition(at.teacher + ahead);
    gp().caught = true;
    EXPECT_GT(checkViews(8, at.name), 0) << at.name;
    EXPECT_TRUE(obj("HudCanvas/FailPanel").activeSelf()) << at.name;
  }
}

}  // namespace
