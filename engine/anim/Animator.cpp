/*
 * Runs a controller's state machine on an object. load() creates the state once, the playback
 * calls reach it through state(), and animate() advances it before sampling, so the pose shows the
 * current frame's time.
 */
#include "engine/anim/Animator.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

std::string Animator::load() {
  // An empty controller counts as success but leaves state_ null, which is why state() and
  // animate() test for it themselves.
  if (state_ || controller.empty()) return "";
  if (!loadError_.empty()) return loadError_;
  try {
    state_ = std::make_unique<ControllerState>(ControllerAsset::load(scene().content(), controller.path));
  } catch (const ContentError& e) {
    loadError_ = e.what();
    return loadError_;
  }
  // From here on, each state entered is written to the trace under the object's name.
  state_->onEnter([this](const std::string& s) {
    scene().trace().emit("anim", {{"obj", object().name()}, {"state", s}});
  });
  return "";
}

ControllerState& Animator::state() {
  if (controller.empty()) throw ContentError("Animator on '" + object().name() + "' has no controller");
  std::string error = load();
  if (!error.empty()) throw ContentError(error);
  return *state_;
}

void Animator::awake() {
  std::string error = load();
  if (!error.empty()) throw ContentError(error);
}

void Animator::onEnable() {
  Animated::onEnable();
  // Before the first animate() the state is left alone, so a play or trigger issued earlier
  // survives being enabled. Once it has moved, enabling starts it over.
  if (state_ && !moved_) state_->restart();
}

void Animator::animate(float dt) {
  // A missing or broken controller was reported when it was loaded.
  if (controller.empty() || !load().empty()) return;
  state_->advance(dt);
  moved_ = true;
  if (!pose_) pose_ = std::make_unique<ObjectPose>(*this);
  state_->sample(*pose_);
}

void Animator::play(const std::string& s) { state().play(s); }
void Animator::setInteger(const std::string& name, int value) { state().setInteger(name, value); }
int Animator::getInteger(const std::string& name) { return state().getInteger(name); }
void Animator::setTrigger(const std::string& name) { state().setTrigger(name); }
void Animator::resetTrigger(const std::string& name) { state().resetTrigger(name); }
float Animator::normalizedTime() { return state().normalizedTime(); }
const std::string& Animator::stateName() { return state().stateName(); }

void Animator::registerType(TypeRegistry& r) {
  r.add<Animator>("Animator")
      .field("controller", &Animator::controller)
      .op("play", &Animator::play)
      .op("setTrigger", &Animator::setTrigger)
      .check([](Animator& a) { return a.load(); });
}

}  // namespace engine
