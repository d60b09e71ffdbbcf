#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Clip.h"

namespace engine {

class Content;

// An animation controller as content describes it: states, integer
// parameters, triggers and the transitions between states. Immutable once
// loaded and shared by every object that uses it; ControllerState runs it.
//
// File format:
//   {"parameters": {"AnimState": 0},            integer parameters and defaults
//    "triggers": ["Attack"],
//    "states": [{"name": "Idle", "clip": "anim/idle.clip.json",
//                "loop": true, "speed": 1}],     the first one is the default
//    "transitions": [{"from": "Any", "to": "Shoot",
//                     "conditions": [{"trigger": "Attack"}]},
//                    {"from": "Idle", "to": "Walk",
//                     "conditions": [{"param": "AnimState", "equals": 1}]},
//                    {"from": "Shoot", "to": "Idle", "exitTime": 1}]}
// A state's "clip" is optional (a state that poses nothing); "loop"
// defaults to false and "speed" to 1. A condition on a parameter uses one of
// equals, notEqual, greater or less. A transition needs a condition or an
// exit time.
class ControllerAsset {
 public:
  struct State {
    std::string name;
    std::string clipPath;
    std::shared_ptr<const Clip> clip;  // null for a state without a clip
    bool loop = false;
    float speed = 1.0f;
    // Seconds one pass takes for normalized time; a state without a clip,
    // or with a clip of no length, counts as one second long.
    float length() const;
  };
  enum class Test { Equals, NotEqual, Greater, Less, Trigger };
  struct Condition {
    Test test = Test::Equals;
    int index = 0;  // into integers(), or into triggers() for Test::Trigger
    int value = 0;
  };
  static constexpr int kAnyState = -1;
  struct Transition {
    int from = kAnyState;  // a state index or kAnyState
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  // normalized time of `from` to wait for
  };
  struct Integer {
    std::string name;
    int defaultValue = 0;
  };
  // Loads a clip by its content path; throws a ContentError when it cannot.
  using ClipSource = std::function<std::shared_ptr<const Clip>(const std::string& clipPath)>;

  // `file` names the source in error messages.
  static ControllerAsset fromJson(const nlohmann::json& doc, const std::string& file, const ClipSource& clips);
  // The controller at content path `path` with its clips, read once and
  // shared.
  static std::shared_ptr<const ControllerAsset> load(Content& content, const std::string& path);

  explicit ControllerAsset(std::string name);

  // Building in code; each throws a ContentError on a repeated name or an
  // index that does not exist.
  void addInteger(const std::string& name, int defaultValue);
  void addTrigger(const std::string& name);
  void addState(State state);
  void addTransition(Transition transition);

  const std::string& name() const { return name_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Integer>& integers() const { return integers_; }
  const std::vector<std::string>& triggers() const { return triggers_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  // Index by name, or -1.
  int findState(const std::string& name) const;
  int findInteger(const std::string& name) const;
  int findTrigger(const std::string& name) const;

 private:
  std::string name_;
  std::vector<State> states_;
  std::vector<Integer> integers_;
  std::vector<std::string> triggers_;
  std::vector<Transition> transitions_;
};

}  // namespace engine
