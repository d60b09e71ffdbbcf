#pragma once
#include <memory>
#include <string>

#include "engine/anim/Animated.h"
#include "engine/anim/ControllerState.h"
#include "engine/anim/ObjectPose.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class TypeRegistry;

// Plays an animation controller on its object and the object's descendants.
// Each frame, while active and enabled, it moves the controller on and
// poses the objects; a disabled Animator stands still where it was. Every
// state it enters is traced as `anim` {obj, state}.
//
// An Animator that has never moved on starts over from its default state
// at time 0 when it is enabled: a door whose Animator is disabled in the
// scene swings open once, from the start, when something enables it.
//
// The controller is loaded at scene load (a broken one is a load error) or
// at first use when the Animator is made in code. Every operation on an
// Animator without a controller is a ContentError.
class Animator : public Animated {
 public:
  Asset controller;

  void awake() override;
  void onEnable() override;
  void animate(float dt) override;

  void play(const std::string& state);
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name);
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  // Of the current state; see ControllerState::normalizedTime.
  float normalizedTime();
  const std::string& stateName();

  // Loads `controller` if not yet loaded; "" on success, else the reason.
  std::string load();

  static void registerType(TypeRegistry& r);

 private:
  ControllerState& state();

  std::unique_ptr<ControllerState> state_;
  std::unique_ptr<ObjectPose> pose_;
  std::string loadError_;
  bool moved_ = false;
};

}  // namespace engine
