#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/Run.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/GameTypes.h"
#include "game/gameplay/GPController.h"
#include "game/teacher/Level1.h"
#include "game/GameWorld.h"

// The house of the test data: a floor baked into a navmesh, the four level
// roots with their routes along the x axis (destination i at x = -16 + 4i),
// the teacher, the player far off the route, a door the teacher walks
// through, item, fail and catch triggers away from the route, and the
// markers and sound objects the teacher's scenes look for.
inline constexpr float kFrame = 0.02f;

class TeacherWorld : public ::testing::Test {
 protected:
  static constexpr int kHouse = 0, kSight = 1;

  TeacherWorld() { testworld::prepareGame(w); }

  engine::Scene& scene() { return *w.scene; }
  game::GPController& gp() { return *game::GPController::gpScript(scene()); }
  engine::Object& obj(const std::string& path) {
    engine::Object* o = scene().findPath(path);
    if (!o) throw std::runtime_error("the test scene has no object " + path);
    return *o;
  }
  engine::Object& teacher() { return obj("Teacher"); }
  engine::NavMeshAgent& agent() { return teacher().get<engine::NavMeshAgent>(); }
  game::Level1& route(int level) { return obj("Level" + std::to_string(level)).get<game::Level1>(); }

  // Loads the house with `level` stored and runs its first frame.
  void enter(int level, int sceneIndex = kHouse) {
    w.store.setInt("CurrentLevel", level);
    scene().loadNow(sceneIndex);
    scene().frame(kFrame);
  }
  // Enters the house and presses play.
  void play(int level) {
    enter(level);
    scene().callOperation(gp(), "PlayButton");
  }
  void run(double seconds) { w.run(seconds, kFrame); }
  // Runs frames until `done` holds; false when `limit` seconds went by first.
  bool runUntil(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      scene().frame(kFrame);
    }
    return done();
  }
  void placePlayer(engine::Vec3 at) { obj("Player").transform().setPosition(at); }

  std::vector<nlohmann::json> events(std::string_view ev) const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : w.trace.lines(ev)) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // Scene times of the events `ev` whose fields include all of `match`.
  std::vector<double> times(std::string_view ev, const nlohmann::json& match) const {
    std::vector<double> out;
    for (const nlohmann::json& e : events(ev)) {
      bool all = true;
      for (auto& [k, v] : match.items()) all = all && e.contains(k) && e[k] == v;
      if (all) out.push_back(e["t"].get<double>());
    }
    return out;
  }
  // When the teacher first entered the trigger `name`.
  std::optional<double> arrival(const std::string& name) const {
    for (const nlohmann::json& e : events("trigger"))
      if (e["phase"] == "enter" && ((e["a"] == "Teacher" && e["b"] == name) || (e["b"] == "Teacher" && e["a"] == name)))
        return e["t"].get<double>();
    return std::nullopt;
  }
  std::vector<double> calls(const std::string& op) const { return times("call", {{"op", op}}); }
  std::vector<double> anims(const std::string& state, const std::string& who = "Teacher") const {
    return times("anim", {{"obj", who}, {"state", state}});
  }
  std::vector<double> activations(const std::string& name, bool on) const {
    return times("active", {{"obj", name}, {"on", on}});
  }
  bool failed() { return obj("FailPanel").activeSelf(); }
  bool completed() { return obj("CompletePanel").activeSelf(); }
  bool ended() { return failed() || completed(); }

  engine::Run w{PH_TEST_DATA "/game/teacher/data", ""};
};

// `at` came `delay` seconds after `from`, to the frame.
inline void expectAfter(double from, double at, double delay, const std::string& what) {
  EXPECT_GE(at - from, delay - 1e-3) << what;
  EXPECT_LT(at - from, delay + kFrame - 1e-3) << what;
}

// The only entry of a list of times, or a failure.
inline double only(const std::vector<double>& ts, const std::string& what) {
  EXPECT_EQ(ts.size(), 1u) << what;
  return ts.empty() ? -1 : ts.front();
}
