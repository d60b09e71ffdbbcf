#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace engine {

enum class EventType {
  KeyDown,
  KeyUp,
  MouseMove,
  MouseDown,
  MouseUp,
  MouseWheel,
  FingerDown,
  FingerMove,
  FingerUp,
  PadAdded,
  PadRemoved,
  PadAxis,
  PadButtonDown,
  PadButtonUp,
  Resize,
  Quit,
};

enum class MouseButton { None, Left, Middle, Right, Back, Forward };

// One input or window event, free of the windowing library's types.
// Which fields carry meaning depends on `type`; the others keep their
// defaults.
struct PlatformEvent {
  EventType type = EventType::Quit;

  // Keys: the key's printable name ("W", "Escape", "Return", "F3", "Space",
  // "Left Shift"). Pads: the axis ("leftx", "righttrigger") or button ("a",
  // "start", "dpup") name.
  std::string name;
  // Keys: true for the auto-repeats of a held key.
  bool repeat = false;

  // Mouse: window coordinates, origin top-left, y down.
  // Fingers: normalized 0..1 over the window, origin top-left, y down.
  glm::vec2 position{0.0f};
  // Mouse move: relative motion; wheel: scroll amount (y > 0 away from the
  // user); fingers: normalized motion.
  glm::vec2 delta{0.0f};
  MouseButton button = MouseButton::None;

  // Fingers: stable id from down to up.
  std::int64_t finger = 0;
  // Pads: the pad's instance id, stable while it stays attached.
  int pad = 0;
  // Pad axis in [-1, 1] (triggers in [0, 1]); finger pressure in [0, 1].
  float value = 0.0f;

  // Resize: the new window size and the GL drawable size in pixels (they
  // differ on high-density displays).
  glm::ivec2 windowSize{0};
  glm::ivec2 drawableSize{0};
};

}  // namespace engine
