/*
 * Runs a shared controller asset for one user, keeping its own current state, time, integer values
 * and trigger flags. advance moves the time on and takes at most one transition; sample then poses
 * the sink from the state and time that result, without changing them. Entering a state goes
 * through enter, which resets the time and reports the state's name to the callback if there is
 * one.
 */
#include "engine/anim/ControllerState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"

namespace engine {

using Test = ControllerAsset::Test;

ControllerState::ControllerState(std::shared_ptr<const ControllerAsset> asset) : asset_(std::move(asset)) {
  // State 0 is the default one, so an empty list would leave nothing to index.
  if (asset_->states().empty()) throw ContentError("controller " + asset_->name() + " has no states");
  // Values and flags keep the asset's order, so an index in a condition fits both.
  for (const auto& p : asset_->integers()) integers_.push_back(p.defaultValue);
  triggers_.assign(asset_->triggers().size(), 0);
}

void ControllerState::play(const std::string& name) {
  int s = asset_->findState(name);
  if (s < 0) throw ContentError("controller " + asset_->name() + " has no state '" + name + "'");
  // Playing the state already running does not start it over. After restart the default state is
  // current but not yet entered, so it is entered here.
  if (s != current_ || !entered_) enter(s);
}

void ControllerState::restart() {
  current_ = 0;
  time_ = 0.0f;
  // The entry is only reported at the next advance or play. Integers and triggers keep their
  // values.
  entered_ = false;
}

int ControllerState::integerIndex(const std::string& name) const {
  int i = asset_->findInteger(name);
  if (i < 0) throw ContentError("controller " + asset_->name() + " has no integer parameter '" + name + "'");
  return i;
}

int ControllerState::triggerIndex(const std::string& name) const {
  int i = asset_->findTrigger(name);
  if (i < 0) throw ContentError("controller " + asset_->name() + " has no trigger '" + name + "'");
  return i;
}

void ControllerState::setInteger(const std::string& name, int value) {
  integers_[static_cast<size_t>(integerIndex(name))] = value;
}

int ControllerState::getInteger(const std::string& name) const {
  return integers_[static_cast<size_t>(integerIndex(name))];
}

void ControllerState::setTrigger(const std::string& name) { triggers_[static_cast<size_t>(triggerIndex(name))] = 1; }

void ControllerState::resetTrigger(const std::string& name) { triggers_[static_cast<size_t>(triggerIndex(name))] = 0; }

bool ControllerState::triggerSet(const std::string& name) const {
  return triggers_[static_cast<size_t>(triggerIndex(name))] != 0;
}

void ControllerState::advance(float dt) {
  if (!entered_) enter(current_);
  // Time is scaled by speed, so 0.1 s at speed 2 adds 0.2. It is not wrapped for loops, which lets
  // exit times above 1 work.
  time_ += dt * state().speed;
  for (const auto& t : asset_->transitions()) {
    if (canTake(t)) {
      take(t);
      // Stopping here allows one transition per call; the next state starts at 0 and time past the
      // exit point is not carried over.
      return;
    }
  }
}

bool ControllerState::holds(const ControllerAsset::Condition& c) const {
  if (c.test == Test::Trigger) return triggers_[static_cast<size_t>(c.index)] != 0;
  int v = integers_[static_cast<size_t>(c.index)];
  switch (c.test) {
    case Test::Equals: return v == c.value;
    case Test::NotEqual: return v != c.value;
    case Test::Greater: return v > c.value;
    case Test::Less: return v < c.value;
    case Test::Trigger: break;
  }
  return false;
}

bool ControllerState::canTake(const ControllerAsset::Transition& t) const {
  if (t.from != ControllerAsset::kAnyState && t.from != current_) return false;
  if (t.from == ControllerAsset::kAnyState && t.to == current_) {
    bool waitsForTrigger = false;
    for (const auto& c : t.conditions) waitsForTrigger = waitsForTrigger || c.test == Test::Trigger;
    // Without a trigger, a condition such as AnimState equals 1 would enter the same state again
    // on every advance and hold its time at 0. A trigger is cleared when taken, so it restarts the
    // state once.
    if (!waitsForTrigger) return false;
  }
  // For a transition from any state this measures the current state.
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  for (const auto& c : t.conditions)
    if (!holds(c)) return false;
  return true;
}

void ControllerState::take(const ControllerAsset::Transition& t) {
  // Only the triggers this transition tests are used up; others stay set until taken or reset.
  for (const auto& c : t.conditions)
    if (c.test == Test::Trigger) triggers_[static_cast<size_t>(c.index)] = 0;
  enter(t.to);
}

void ControllerState::enter(int s) {
  current_ = s;
  time_ = 0.0f;
  entered_ = true;
  // Called last, so the callback already finds the new state at time 0.
  if (onEnter_) onEnter_(state().name);
}

const std::string& ControllerState::stateName() const { return state().name; }

float ControllerState::normalizedTime() const { return time_ / state().length(); }

void ControllerState::sample(PoseSink& sink) const {
  const auto& s = state();
  if (!s.clip) return;
  float length = s.clip->length();
  float t = time_;
  // At time 2.5 a clip of 1 s is sampled at 0.5 when looping and at 1, its end, when not. A length
  // of 0 is left out because fmod by zero gives NaN.
  if (length > 0) t = s.loop ? std::fmod(time_, length) : std::min(time_, length);
  s.clip->sample(t, sink);
}

}  // namespace engine
