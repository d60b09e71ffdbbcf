#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class Store;
}

namespace app {

// One timed action of a script.
struct ScriptStep {
  double at = 0;       // real seconds since the run started
  std::string action;  // click, tap, press, hold, axis, teleport, call, screenshot, quit
  nlohmann::json body;
};

// A test script: settings written before the first scene, the first scene,
// and timed steps.
struct Script {
  std::vector<std::pair<std::string, nlohmann::json>> prefs;
  std::optional<int> scene;
  std::vector<ScriptStep> steps;
};

// Reads and checks a script file; throws std::runtime_error with one line
// naming the file, the JSON place and what was expected.
Script loadScript(const std::string& file);

// Plays a script's steps against a scene, by real time.
class ScriptPlayer {
 public:
  static constexpr int kSource = 7;  // input source bit of script holds
  // Pointer id of the finger of step 0's tap; step i taps with this - i.
  static constexpr int kTapPointer = -1000;

  explicit ScriptPlayer(Script script) : script_(std::move(script)) {}
  void writePrefs(engine::Store& store) const;
  std::optional<int> firstScene() const { return script_.scene; }
  // Runs every step due by real time `rt` (before the frame of that time).
  void apply(engine::Scene& scene, double rt);
  bool finished() const { return next_ >= script_.steps.size() && releases_.empty() && lifts_.empty(); }
  double lastStepTime() const { return script_.steps.empty() ? 0 : script_.steps.back().at; }
  // Screenshot requests for the window front-end: file names due now.
  std::vector<std::string> takeScreenshots() { return std::exchange(screenshots_, {}); }
  void setWindowed(bool on) { windowed_ = on; }

 private:
  struct Release {
    double at;
    std::string name;
    bool axis;
  };
  // A finger of a tap, down at `at` until the next frame.
  struct Lift {
    int pointer;
    engine::Vec2 at;
  };
  void run(engine::Scene& scene, size_t index, const ScriptStep& s, double rt);
  void tap(engine::Scene& scene, size_t index, const std::string& name);
  void traced(engine::Scene& scene, size_t index, bool ran, const std::string& why);
  Script script_;
  size_t next_ = 0;
  std::vector<Release> releases_;
  std::vector<Lift> lifts_;
  std::vector<std::string> screenshots_;
  bool windowed_ = false;
};

}  // namespace app
