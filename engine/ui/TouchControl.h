#pragma once
#include <optional>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Input sources the on-screen controls write with. A finger, the keys, the
// mouse and a pad may hold one control at once; the named input reads the
// strongest of them, so releasing one never cancels another.
enum ControlSource : int {
  kTouchSource = 10,
  kKeySource = 11,
  kMouseSource = 12,
  kPadSource = 13,
};

// An on-screen control a finger holds: a joystick, a look area or a touch
// button. It is a graphic, so it takes pointer hits and a panel drawn over
// it covers it. The first pointer that goes down on it owns it until that
// pointer goes up; other pointers pass it by, unless the kind takes a
// second finger (the look area's pinch). Hiding or disabling it lets go of
// everything that held it.
class TouchControl : public Graphic {
 public:
  TouchControl() { color = {1, 1, 1, 0.35f}; }

  Asset sprite;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // The pointer that owns the control, if a pointer does.
  std::optional<int> owner() const { return owner_; }
  // Whether anything (pointer, key, pad) holds it now; drawn brighter then.
  virtual bool held() const = 0;

  // A pointer went down at a screen position over the control; false when
  // another pointer owns it already and the kind takes no second finger.
  bool grab(int pointer, Vec2 at);
  // A pointer that grabbed the control moved; other pointers are ignored.
  void drag(int pointer, Vec2 at);
  // A pointer that grabbed the control went up; other pointers are ignored.
  void letGo(int pointer);

  void onDisable() override;

  // Screen rectangle of the control's RectTransform (empty without one).
  Rect screenRect() const;

 protected:
  // The owning pointer is at `at` (screen pixels) or, with nullopt, up.
  virtual void touch(std::optional<Vec2> at) = 0;
  // Everything that holds the control lets go.
  virtual void releaseAll() = 0;
  // A second pointer went down on an owned control (false: it passes by),
  // moved to `at`, or, with nullopt, went up.
  virtual bool grabSecond(int /*pointer*/) { return false; }
  virtual void touchSecond(int /*pointer*/, std::optional<Vec2> /*at*/) {}
  // Screen pixels per reference pixel of the control's canvas.
  float canvasScale() const;

  // The fields every control shares, for the registration of a kind.
  template <class T> static TypeBuilder<T>& commonFields(TypeBuilder<T>& b) {
    return b.field("color", &T::color)
        .field("raycastTarget", &T::raycastTarget)
        .field("sprite", &T::sprite)
        .field("interactable", &TouchControl::interactable_);
  }

 private:
  bool interactable_ = true;
  std::optional<int> owner_;
};

}  // namespace engine
