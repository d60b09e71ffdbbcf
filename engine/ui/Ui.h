#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scene;
class Object;
class Button;
class Graphic;
class Canvas;
class Component;
class TouchControl;

struct ClickResult {
  bool ran = false;
  std::string why;  // when ignored: "inactive", "not interactable", ...
};

// A drawable UI element in the order it is drawn (and hit, in reverse).
struct UiElement {
  Object* object;
  Canvas* canvas;
  Vec2 min, max;  // screen pixels, y down
};

// Hit tests and presses of the screen-space UI. Fingers, the mouse and
// script clicks all go through here, so a headless script clicks a button
// exactly as a finger would.
class Ui : public Service {
 public:
  static constexpr const char* kServiceName = "UI";
  explicit Ui(Scene& scene) : scene_(scene) {}

  void setScreenSize(Vec2 s) { screen_ = s; }
  Vec2 screenSize() const { return screen_; }
  // Every text and label is drawn this many times its own size (the
  // player's large text); the layout itself stays.
  void setTextScale(float s) { textScale_ = s; }
  float textScale() const { return textScale_; }
  // Screen pixels kept clear at each edge (a phone's notch, its rounded
  // corners, the home bar): canvases and the corner views lay out in the
  // rest. None by default: a desktop window is all safe.
  void setSafeInsets(float left, float top, float right, float bottom) { insets_ = {left, top, right, bottom}; }
  // The screen less the insets, in screen pixels, y down.
  Rect safeArea() const;
  // A camera's viewport (0..1 of the screen, from the bottom-left corner)
  // as drawn: one that films part of the screen (a corner view) does so
  // inside the safe area; one that fills the screen fills all of it.
  Vec4 placedViewport(Vec4 rect) const;

  // A full-screen ad is shown: it takes every click.
  // `layer`: the ad's own objects, whose buttons (its close button) still
  // take clicks.
  void setCoveredByAd(bool on, Object* layer = nullptr);
  bool coveredByAd() const { return coveredByAd_; }

  // A script click on the button named `name`, handled in the next frame's
  // UI pass; `done` hears whether it ran.
  void queueClick(std::string name, std::function<void(const ClickResult&)> done);
  // A pointer (finger or mouse) went down or up at a screen position;
  // handled in the next frame's UI pass. A pointer that goes down on a
  // touch control owns it until it goes up.
  void queuePointer(int pointerId, Vec2 screen, bool down);
  // A pointer that is down moved to a screen position; it drags the touch
  // control it owns, if any.
  void queuePointerMove(int pointerId, Vec2 screen);
  // The frame's UI pass, first of the services' input hooks: queued
  // pointers and clicks, in arrival order.
  void input() override;
  ClickResult click(std::string_view name);
  // Whether a finger at the button's centre would reach it: active,
  // interactable, not covered by a panel or an ad. Keys act only then.
  bool reachable(const Button& b) const;
  // The same for an on-screen touch control.
  bool reachable(const TouchControl& c) const;

  // The live screen-space canvases that sit in no other canvas, in draw
  // order: by sorting order, then in the order they came alive.
  std::vector<Canvas*> canvases() const;
  // Every screen-space graphic in draw order (canvases by sorting order).
  std::vector<UiElement> elements() const;
  // The topmost raycast-target element at a screen point, if any.
  Object* hit(Vec2 screen) const;

 private:
  enum class Phase { Down, Move, Up };
  // The button or touch control nearest above the topmost hit graphic.
  Component* pressableAt(Vec2 screen) const;
  void pointer(int pointerId, Vec2 screen, Phase phase);
  void pointerDown(int pointerId, Vec2 screen);
  void cancel(int pointerId);
  struct Press {
    int pointer;
    Ref<Component> target;  // a Button or a TouchControl
  };
  struct Pending {
    std::string click;
    std::function<void(const ClickResult&)> done;
    int pointer;
    Vec2 at;
    Phase phase;
  };
  Scene& scene_;
  Vec2 screen_{1280, 720};
  float textScale_ = 1.0f;
  Vec4 insets_{0};  // left, top, right, bottom
  bool adBlocks(const Component* c) const;
  bool coveredByAd_ = false;
  Ref<Object> adLayer_;
  std::vector<Press> presses_;
  std::vector<Pending> pending_;
};

// Adds the UI pass to the scene. Run installs it before any other
// service, so that buttons are pressed before anything reads the frame's
// input.
void installUi(Scene& scene);

}  // namespace engine
