/*
 * Turns key, pad and mouse input into holds and deflections of the on-screen controls. Buttons
 * react as events arrive: action() finds a reachable TouchButton and records a Hold, which lasts
 * until its last input is released. Stick axes, mouse motion and wheel are only stored, and
 * apply() later feeds them to the stick and the look area. It checks reachability anew on each
 * call and lets go of controls that can no longer be reached.
 */
#include "engine/ui/KeyRouting.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// A stick inside this radius reads as centred: worn pads rest off-centre.
constexpr float kDeadZone = 0.2f;
constexpr float kTriggerPressed = 0.5f;

// Searches depth-first, parent before children; an inactive object ends the search of its whole
// subtree.
template <class T> T* reachableBelow(Object& o, const Ui& ui, const std::function<bool(const T&)>& wanted) {
  if (!o.activeInHierarchy()) return nullptr;
  if (T* c = o.getComponent<T>(); c && wanted(*c) && ui.reachable(*c)) return c;
  for (auto& child : o.children())
    if (T* c = reachableBelow(*child, ui, wanted)) return c;
  return nullptr;
}

// The first reachable control of kind T on an active object that `wanted`
// accepts. Only what a canvas holds can be reached, so only the canvases
// are searched, in draw order.
template <class T> T* reachableControl(Scene& scene, const std::function<bool(const T&)>& wanted) {
  const Ui& ui = scene.service<Ui>();
  for (Canvas* canvas : ui.canvases())
    if (T* c = reachableBelow(canvas->object(), ui, wanted)) return c;
  return nullptr;
}

}  // namespace

void KeyRouting::key(std::string_view name, bool down) {
  // Recorded even when the map has no action for the key: keyDirection() reads the movement keys
  // from here.
  if (down) keys_.emplace(name);
  else if (auto it = keys_.find(name); it != keys_.end()) keys_.erase(it);
  if (const std::string* a = ControlMap::find(map_.keys, name)) action(*a, name, down, kKeySource);
}

void KeyRouting::padButton(std::string_view name, bool down) {
  bool shoulder = name == "leftshoulder" || name == "rightshoulder";
  if (shoulder && down) shoulders_.emplace(name);
  if (shoulder && !down) shoulders_.erase(std::string(name));
  // With the camera button held the shoulders zoom instead.
  if (shoulder && down && padHolds("Toggle Camera")) return;
  // A shoulder's release still comes here while the camera button is held, so a hold it began
  // earlier can end.
  if (const std::string* a = ControlMap::find(map_.padButtons, name)) action(*a, name, down, kPadSource);
}

void KeyRouting::padAxis(std::string_view name, float value) {
  padAxes_[std::string(name)] = value;
  if (name != "righttrigger") return;
  bool pressed = value >= kTriggerPressed;
  // Acts only when the threshold is crossed: 0.6 then 0.8 is one press, and 0.3 after that is the
  // release.
  if (pressed != triggerDown_) action("Fire", name, pressed, kPadSource);
  triggerDown_ = pressed;
}

void KeyRouting::padLost() {
  // With no axes stored, the next apply() drives the stick and the look area with zero, so only
  // button holds need an explicit release below.
  padAxes_.clear();
  shoulders_.clear();
  triggerDown_ = false;
  for (auto it = holds_.begin(); it != holds_.end();) {
    if (it->source == kPadSource) {
      release(it);
      continue;
    }
    ++it;
  }
}

void KeyRouting::mouseLook(bool held) { mouseLook_ = held; }

void KeyRouting::mouseMotion(Vec2 delta) {
  if (mouseLook_) mouseDelta_ += delta;
}

void KeyRouting::wheel(float amount) { wheel_ += amount; }

void KeyRouting::action(std::string_view name, std::string_view input, bool down, int source) {
  if (name == "Pause") {
    if (down) clickPause(source == kPadSource ? kPadPointer : kKeyPointer);
    return;
  }
  // One Hold stands for an action and a source, however many inputs press it. With two keys mapped
  // to "Fire", the second press only joins the inputs, and the button is let go when both are up.
  auto it = std::find_if(holds_.begin(), holds_.end(),
                         [&](const Hold& h) { return h.action == name && h.source == source; });
  if (!down) {
    if (it == holds_.end()) return;
    it->inputs.erase(std::string(input));
    if (it->inputs.empty()) release(it);
    return;
  }
  if (it != holds_.end()) {
    it->inputs.emplace(input);
    return;
  }
  TouchButton* b = reachableControl<TouchButton>(scene_, [&](const TouchButton& t) { return t.button == name; });
  // No Hold is recorded for a press that reaches no button, so its release finds nothing, and the
  // button needs a fresh press once it is reachable.
  if (!b) return;
  b->hold(source, true);
  holds_.push_back({std::string(name), source, Ref<Component>(b), {std::string(input)}});
}

void KeyRouting::clickPause(int pointer) {
  // The pause panel covers the pause button: there the same key resumes.
  Object* o = nullptr;
  for (const char* name : {"PauseBt", "ResumeBt"}) {
    o = scene_.find(name);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (b && scene_.service<Ui>().reachable(*b)) break;
    o = nullptr;
  }
  if (!o) return;
  // A press and a release at its centre, as a finger's tap: the frame's UI
  // pass runs it.
  Vec2 centre = o->get<RectTransform>().screenRect().center();
  scene_.service<Ui>().queuePointer(pointer, centre, true);
  scene_.service<Ui>().queuePointer(pointer, centre, false);
}

void KeyRouting::release(std::vector<Hold>::iterator it) {
  if (auto* b = static_cast<TouchButton*>(it->control.get())) b->hold(it->source, false);
  holds_.erase(it);
}

void KeyRouting::apply() {
  // Must come before driveLook(), since padZoom() depends on holds_: losing the camera button then
  // stops the shoulder zoom in the same call.
  for (auto it = holds_.begin(); it != holds_.end();) {
    auto* b = static_cast<TouchButton*>(it->control.get());
    if (!b || !scene_.service<Ui>().reachable(*b)) {
      release(it);
      continue;
    }
    ++it;
  }
  driveStick();
  driveLook();
}

void KeyRouting::driveStick() {
  Joystick* stick = reachableControl<Joystick>(scene_,
                                               [](const Joystick& j) { return j.horizontalAxis == "Horizontal"; });
  // A stick keeps a source's deflection until that source lets go, so the one being left is zeroed
  // or it would stay pushed.
  if (auto* old = static_cast<Joystick*>(stick_.get()); old && old != stick) {
    old->drive(kKeySource, Vec2(0.0f));
    old->drive(kPadSource, Vec2(0.0f));
  }
  stick_ = Ref<Component>(stick);
  if (!stick) return;
  stick->drive(kKeySource, keyDirection());
  stick->drive(kPadSource, padStick("leftx", "lefty"));
}

void KeyRouting::driveLook() {
  // Taken and reset even when no look area is reachable; otherwise motion would pile up and turn
  // the view in one jump later.
  Vec2 motion = std::exchange(mouseDelta_, Vec2(0.0f));
  float wheel = std::exchange(wheel_, 0.0f);
  LookArea* look = reachableControl<LookArea>(scene_, [](const LookArea& a) { return a.horizontalAxis == "Look X"; });
  if (auto* old = static_cast<LookArea*>(look_.get()); old && old != look) old->hold(kPadSource, Vec2(0.0f));
  look_ = Ref<Component>(look);
  // The mouse turns the view by its motion, not by a rate: unbounded and
  // in window pixels, y up, through the look area it stands for.
  Vec2 mouse = look && mouseLook_ ? motion : Vec2(0.0f);
  // Written on every call, zero included, so that the motion of an earlier call is replaced.
  scene_.input().setAxis("Mouse Look X", mouse.x, kMouseSource);
  scene_.input().setAxis("Mouse Look Y", -mouse.y, kMouseSource);
  if (!look) return;
  look->hold(kPadSource, padStick("rightx", "righty"));
  if (wheel != 0.0f) look->addZoom(kMouseSource, wheel * kWheelZoom);
  if (float zoom = padZoom(); zoom != 0.0f) look->addZoom(kPadSource, zoom);
}

bool KeyRouting::padHolds(std::string_view action) const {
  return std::any_of(holds_.begin(), holds_.end(),
                     [&](const Hold& h) { return h.action == action && h.source == kPadSource; });
}

float KeyRouting::padZoom() const {
  if (!padHolds("Toggle Camera")) return 0.0f;
  return kPadZoom * (float(shoulders_.count("rightshoulder")) - float(shoulders_.count("leftshoulder")));
}

Vec2 KeyRouting::keyDirection() const {
  auto held = [this](const char* a, const char* b) { return keys_.count(a) || keys_.count(b) ? 1.0f : 0.0f; };
  Vec2 d{held("D", "Right") - held("A", "Left"), held("W", "Up") - held("S", "Down")};
  float length = glm::length(d);
  // W and D give (1, 1) of length 1.41, cut to (0.71, 0.71), so a diagonal pushes no harder than
  // one key; opposite keys cancel to 0.
  return length > 1.0f ? d / length : d;
}

Vec2 KeyRouting::padStick(const char* x, const char* y) const {
  auto value = [this](const char* name) {
    auto it = padAxes_.find(name);
    return it == padAxes_.end() ? 0.0f : it->second;
  };
  // Pad y runs down; the controls' y runs up.
  Vec2 d{value(x), -value(y)};
  // The zone is round, not per axis: (0.15, 0.15) has length 0.21 and passes. Values outside it
  // are not rescaled.
  return glm::length(d) < kDeadZone ? Vec2(0.0f) : d;
}

}  // namespace engine
