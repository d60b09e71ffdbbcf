#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ControlMap.h"

namespace engine {

class Scene;
class Component;

// Keys, mouse and gamepad of a desktop, routed through the on-screen
// controls they stand for, so they do nothing a finger could not do. The
// keys and pad buttons come from a ControlMap; the game's (input.json):
//   W A S D / arrows, left stick     the joystick feeding "Horizontal"/"Vertical"
//   right stick                      the look area feeding "Look X"/"Look Y"
//   mouse with right button          ... "Mouse Look X"/"Mouse Look Y" (pixels moved)
//   E, Enter / x, right trigger      the touch button feeding "Fire"
//   C / y                            ... "Toggle Camera"
//   Space / a                        ... "Jump"
//   Left Ctrl / b                    ... "Crouch"
//   Left Shift / left stick press    ... "Sprint"
//   F / right shoulder               ... "Use" (talk to or command an NPC)
//   Escape / start                   a click on the active button "PauseBt",
//                                    or on "ResumeBt" while that one is reachable
//   mouse wheel; while the pad holds "Toggle Camera", its shoulders
//                                    the look area's zoom (right zooms in)
// Each acts only while its control is reachable (Ui::reachable): hidden,
// locked, covered by a panel or by an ad, it does nothing. A key that went
// down while its button was out of reach stays without effect until it is
// pressed again. A wheel notch zooms 0.1 for one frame; a held shoulder
// zooms kPadZoom each frame, and then the right one does not use.
class KeyRouting {
 public:
  KeyRouting(Scene& scene, ControlMap map) : scene_(scene), map_(std::move(map)) {}

  // Key names as the platform gives them ("W", "Up", "Return", "Escape",
  // "Left Shift"); auto-repeats must not be passed on.
  void key(std::string_view name, bool down);
  // Pad button names ("a", "x", "start", "leftstick").
  void padButton(std::string_view name, bool down);
  // Pad axis names ("leftx", "lefty", "rightx", "righty", "righttrigger"),
  // sticks in -1..1 with y down, triggers in 0..1.
  void padAxis(std::string_view name, float value);
  // The pad went away: whatever it held lets go.
  void padLost();
  // The right mouse button: mouse motion turns the view while it is held.
  void mouseLook(bool held);
  // Relative mouse motion in window coordinates.
  void mouseMotion(Vec2 delta);
  void wheel(float amount);

  // Once per frame, before the frame runs: drives the controls with what
  // is held and lets go of the ones that went out of reach.
  void apply();

  // Pointer ids of the clicks that Escape and the pad's start send.
  static constexpr int kKeyPointer = -1;
  static constexpr int kPadPointer = -2;
  // Zoom per frame of a held pad shoulder, and of one wheel notch.
  static constexpr float kPadZoom = 0.02f;
  static constexpr float kWheelZoom = 0.1f;

 private:
  // A touch button held by keys or pad buttons of one source.
  struct Hold {
    std::string action;
    int source;
    Ref<Component> control;
    std::set<std::string> inputs;  // the keys or pad buttons holding it
  };
  void action(std::string_view action, std::string_view input, bool down, int source);
  void clickPause(int pointer);
  void release(std::vector<Hold>::iterator it);
  void driveStick();
  void driveLook();
  Vec2 keyDirection() const;
  Vec2 padStick(const char* x, const char* y) const;
  bool padHolds(std::string_view action) const;
  float padZoom() const;

  Scene& scene_;
  ControlMap map_;
  std::set<std::string, std::less<>> keys_;
  std::map<std::string, float, std::less<>> padAxes_;
  std::vector<Hold> holds_;
  Ref<Component> stick_, look_;
  bool mouseLook_ = false;
  bool triggerDown_ = false;
  std::set<std::string, std::less<>> shoulders_;
  Vec2 mouseDelta_{0.0f};
  float wheel_ = 0.0f;
};

}  // namespace engine
