/*
 * Passes pointer events to a control's touch hooks according to who owns it. The owner's events
 * reach touch(), and those of other pointers go to touchSecond(), which does nothing unless a kind
 * overrides it. Disabling the control, or making it not interactable, clears the owner before
 * releaseAll().
 */
#include "engine/ui/TouchControl.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

namespace engine {

void TouchControl::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  if (!on) {
    owner_.reset();
    releaseAll();
  }
  scene().trace().emit("interactable", {{"obj", object().name()}, {"on", on}});
}

bool TouchControl::grab(int pointer, Vec2 at) {
  if (owner_) {
    if (!grabSecond(pointer)) return false;
    touchSecond(pointer, at);
    return true;
  }
  owner_ = pointer;
  touch(at);
  return true;
}

void TouchControl::drag(int pointer, Vec2 at) {
  if (owner_ == pointer) touch(at);
  else touchSecond(pointer, at);
}

void TouchControl::letGo(int pointer) {
  if (owner_ != pointer) return touchSecond(pointer, std::nullopt);
  owner_.reset();
  // The owner is already cleared here, so an override of touch() sees no owner during the release.
  touch(std::nullopt);
}

void TouchControl::onDisable() {
  owner_.reset();
  releaseAll();
}

Rect TouchControl::screenRect() const {
  auto* rt = object().getComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

float TouchControl::canvasScale() const {
  const Canvas* canvas = object().getComponentInParent<Canvas>();
  return canvas ? canvas->scaleFor(scene().service<Ui>().safeArea().size()) : 1.0f;
}

}  // namespace engine
