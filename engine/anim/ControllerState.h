#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ControllerAsset.h"
#include "engine/anim/PoseSink.h"

namespace engine {

// One running animation controller: its current state, the time spent in
// it, and its parameter values. It starts in the asset's default state at
// time 0 with every parameter at its default. The owner advances it once per
// frame while it is enabled, and samples it onto its objects.
//
// Transitions switch at once (no blending) and the new state starts at time
// 0. Each advance first moves time on, then takes at most one transition:
// the first in the asset's list that leaves the current state (or "Any")
// and whose conditions all hold and whose exit time, if any, has been
// reached. A transition from "Any" into the current state is taken only
// when it waits for a trigger (a trigger restarts the state; a parameter
// alone would restart it every frame). Taking a transition consumes the
// triggers it tested; triggers nothing tested stay set.
class ControllerState {
 public:
  using EnterCallback = std::function<void(const std::string& state)>;

  explicit ControllerState(std::shared_ptr<const ControllerAsset> asset);

  const ControllerAsset& asset() const { return *asset_; }
  // Called with the state's name each time a state is entered: by play, by
  // a transition, and for the default state at the first advance (unless a
  // state was played before it).
  void onEnter(EnterCallback callback) { onEnter_ = std::move(callback); }

  // Jumps to the state at time 0; playing the current state changes
  // nothing. An unknown name is a ContentError.
  void play(const std::string& state);
  // Back to the default state at time 0, announced again at the next
  // advance; parameter values stay as they are.
  void restart();
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool triggerSet(const std::string& name) const;

  // Moves on by dt seconds of game time (scaled by the state's speed).
  void advance(float dt);

  const std::string& stateName() const;
  // Seconds of clip time spent in the current state.
  float stateTime() const { return time_; }
  // Passes in the current state: time × speed ÷ length. It keeps counting
  // past 1: for a state that does not loop it tells how long ago it ended,
  // for a looping one its whole part counts the loops done and its
  // fractional part is the position within the loop.
  float normalizedTime() const;

  // Applies the current state's clip at the current time; a looping state
  // wraps, one that does not loop holds its last pose.
  void sample(PoseSink& sink) const;

 private:
  const ControllerAsset::State& state() const { return asset_->states()[static_cast<size_t>(current_)]; }
  int integerIndex(const std::string& name) const;
  int triggerIndex(const std::string& name) const;
  bool holds(const ControllerAsset::Condition& c) const;
  bool canTake(const ControllerAsset::Transition& t) const;
  void take(const ControllerAsset::Transition& t);
  void enter(int state);

  std::shared_ptr<const ControllerAsset> asset_;
  int current_ = 0;
  float time_ = 0.0f;
  bool entered_ = false;
  std::vector<int> integers_;
  std::vector<char> triggers_;
  EnterCallback onEnter_;
};

}  // namespace engine
