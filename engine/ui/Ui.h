#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Object;
class Button;
class Graphic;
class Canvas;
class Component;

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
class Ui {
 public:
  explicit Ui(Scene& scene) : scene_(scene) {}

  void setScreenSize(Vec2 s) { screen_ = s; }
  Vec2 screenSize() const { return screen_; }

  // A full-screen ad is shown: it takes every click.
  void setCoveredByAd(bool on) { coveredByAd_ = on; }
  bool coveredByAd() const { return coveredByAd_; }

  // A script click on the button named `name`, handled in the next frame's
  // UI pass; `done` hears whether it ran.
  void queueClick(std::string name, std::function<void(const ClickResult&)> done);
  // A pointer (finger or mouse) went down or up at a screen position;
  // handled in the next frame's UI pass.
  void queuePointer(int pointerId, Vec2 screen, bool down);
  // The frame's UI pass: queued pointers and clicks, in arrival order.
  void process();
  ClickResult click(std::string_view name);
  // Whether a finger at the button's centre would reach it: active,
  // interactable, not covered by a panel or an ad. Keys act only then.
  bool reachable(const Button& b) const;

  // Every screen-space graphic in draw order (canvases by sorting order).
  std::vector<UiElement> elements() const;
  // The topmost raycast-target element at a screen point, if any.
  Object* hit(Vec2 screen) const;

 private:
  Button* buttonAt(Vec2 screen) const;
  void pointer(int pointerId, Vec2 screen, bool down);
  struct Press {
    int pointer;
    Ref<Component> button;
  };
  struct Pending {
    std::string click;
    std::function<void(const ClickResult&)> done;
    int pointer;
    Vec2 at;
    bool down;
  };
  Scene& scene_;
  Vec2 screen_{1280, 720};
  bool coveredByAd_ = false;
  std::vector<Press> presses_;
  std::vector<Pending> pending_;
};

}  // namespace engine
