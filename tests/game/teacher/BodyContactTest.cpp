// The teacher walking into the player in the game's own house: her body
// counts as being seen, and it never shoves him about.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Run.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/GameWorld.h"
#include "game/gameplay/GPController.h"
#include "kit/BodyMovement.h"

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kGameplay = 2;

class House {
 public:
  explicit House(int level) {
    testworld::prepareGame(w);
    w.store.setInt("CurrentLevel", level);
    w.scene->loadNow(kGameplay);
    w.scene->frame(kFrame);
    w.scene->callOperation(*game::GPController::gpScript(*w.scene), "PlayButton");
  }
  engine::Object& obj(const std::string& path) {
    engine::Object* o = w.scene->findPath(path);
    if (!o) throw std::runtime_error("the house has no object " + path);
    return *o;
  }
  engine::Vec3 at(const std::string& path) { return obj(path).transform().position(); }
  // Whether the two bodies overlap, beside each other and level.
  bool bodiesMeet() {
    auto& her = obj("Teacher").get<engine::CapsuleCollider>();
    auto& him = obj("Player").get<engine::CharacterController>();
    return glm::distance(engine::flat(at("Teacher")), engine::flat(at("Player"))) <= her.radius + him.radius + 0.05f;
  }
  std::optional<nlohmann::json> firstSeen() {
    auto lines = w.trace.lines("seen");
    if (lines.empty()) return std::nullopt;
    return nlohmann::json::parse(lines.front());
  }

  engine::Run w{PH_TEST_DATA "/../content", ""};
};

// How far she has walked where the player waits for her, in metres: on
// her way out of her first stop, clear of the catch zones.
constexpr float kWalked = 6.0f;

struct Wait {
  int level;
  bool crouched;
  float aside;  // metres to the side of her path
};

class BodyContact : public ::testing::TestWithParam<Wait> {};

TEST_P(BodyContact, HerBodyMeetingHisIsSeenAndNeverShovesHim) {
  const Wait& c = GetParam();
  // Where she walks, from a run with nobody in her way.
  engine::Vec3 onPath, heading;
  {
    House away(c.level);
    away.obj("Player").transform().setPosition({30, 0, 30});
    float walked = 0;
    engine::Vec3 last = away.at("Teacher");
    for (int f = 0; f < 30 * 20 && walked < kWalked; ++f) {
      away.w.scene->frame(kFrame);
      walked += glm::distance(engine::flat(away.at("Teacher")), engine::flat(last));
      last = away.at("Teacher");
    }
    ASSERT_GE(walked, kWalked);
    onPath = last;
    away.w.run(0.2, kFrame);
    heading = glm::normalize(engine::flat(away.at("Teacher") - onPath));
  }
  House h(c.level);
  engine::Vec3 side = glm::cross(heading, engine::Vec3(0, 1, 0));
  engine::Object& player = h.obj("Player");
  player.transform().setPosition(engine::flat(onPath) + side * c.aside);
  if (c.crouched) {
    h.w.scene->input().press("Crouch");
    h.w.run(0.2, kFrame);
    ASSERT_TRUE(player.get<kit::BodyMovement>().crouched);
  }
  h.w.run(0.3, kFrame);
  const engine::Vec3 waiting = player.transform().position();
  std::optional<double> met;
  for (double t = 0; t < 20 && !h.obj("HudCanvas/FailPanel").activeSelf(); t += kFrame) {
    h.w.scene->frame(kFrame);
    if (!met && h.bodiesMeet()) met = h.w.scene->clock().time();
    ASSERT_LT(glm::distance(engine::flat(player.transform().position()), engine::flat(waiting)), 0.01f)
        << "at " << h.w.scene->clock().time() << " s she moved him";
  }
  auto seen = h.firstSeen();
  if (!met) {
    // She passed him by: only her gaze can have found him.
    if (seen) {
      EXPECT_EQ((*seen)["by"], "ray");
    }
    EXPECT_FALSE(c.aside == 0) << "she walked into him";
    return;
  }
  ASSERT_TRUE(seen);
  // Seen by the physics step after the frame in which the bodies met; by
  // touch only if her sight had not caught him first.
  EXPECT_LE((*seen)["t"].get<double>(), *met + kFrame + 1e-6);
  if ((*seen)["by"] == "touch") {
    EXPECT_GE((*seen)["t"].get<double>(), *met - kFrame - 1e-6);
    EXPECT_LE((*seen)["dist"].get<double>(), 0.7);
  }
  EXPECT_TRUE(h.obj("HudCanvas/FailPanel").activeSelf()) << "the catch follows";
}

std::vector<Wait> waits() {
  std::vector<Wait> out;
  for (int level = 1; level <= 4; ++level)
    for (bool crouched : {false, true})
      for (float aside : {0.0f, 1.2f}) out.push_back({level, crouched, aside});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, BodyContact, ::testing::ValuesIn(waits()), [](const auto& info) {
  const Wait& c = info.param;
  return "Level" + std::to_string(c.level) + (c.crouched ? "Crouched" : "Standing") +
         (c.aside > 1 ? "Beside" : "InHerPath");
});

}  // namespace
