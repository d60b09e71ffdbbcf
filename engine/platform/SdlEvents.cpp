/*
 * Translates single SDL events into PlatformEvent values without keeping any state. translateEvent
 * deals with quit, window, key and finger events itself, then tries the mouse and pad translators,
 * which return nothing for types they do not know. The small builders start from a default
 * PlatformEvent and fill in just the fields their kind uses, so the rest keep their defaults. SDL
 * strings that may be null become empty names.
 */
#include "engine/platform/SdlEvents.h"

#include <algorithm>

namespace engine {
namespace {

// A button beyond these five still produces an event, with MouseButton::None.
MouseButton mouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_X1: return MouseButton::Back;
    case SDL_BUTTON_X2: return MouseButton::Forward;
    default: return MouseButton::None;
  }
}

std::string keyName(const SDL_Keysym& key) {
  const char* name = SDL_GetKeyName(key.sym);
  // Keys without a name for their symbol fall back to the name of their physical position; if that
  // is missing too, the name is empty and the event is still sent.
  if (!name || !*name) name = SDL_GetScancodeName(key.scancode);
  return name ? name : "";
}

PlatformEvent keyEvent(const SDL_KeyboardEvent& key, EventType type) {
  PlatformEvent out;
  out.type = type;
  out.name = keyName(key.keysym);
  out.repeat = key.repeat != 0;
  return out;
}

PlatformEvent fingerEvent(const SDL_TouchFingerEvent& finger, EventType type) {
  PlatformEvent out;
  out.type = type;
  out.finger = finger.fingerId;
  // SDL already gives finger positions and motion as fractions of the window, so they are copied
  // unscaled, unlike the mouse's window coordinates.
  out.position = {finger.x, finger.y};
  out.delta = {finger.dx, finger.dy};
  out.value = finger.pressure;
  return out;
}

PlatformEvent mouseButtonEvent(const SDL_MouseButtonEvent& mouse, EventType type) {
  PlatformEvent out;
  out.type = type;
  out.button = mouseButton(mouse.button);
  out.position = {float(mouse.x), float(mouse.y)};
  return out;
}

PlatformEvent padAxisEvent(const SDL_ControllerAxisEvent& axis) {
  PlatformEvent out;
  out.type = EventType::PadAxis;
  // SDL's instance id, the same number that later arrives when the pad is removed.
  out.pad = axis.which;
  const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(axis.axis));
  out.name = name ? name : "";
  // SDL's axis runs from -32768 to 32767. Dividing by 32767 makes full deflection exactly 1, while
  // -32768 comes to about -1.00003 and is clamped to -1.
  out.value = std::clamp(float(axis.value) / 32767.0f, -1.0f, 1.0f);
  return out;
}

PlatformEvent padButtonEvent(const SDL_ControllerButtonEvent& button, EventType type) {
  PlatformEvent out;
  out.type = type;
  out.pad = button.which;
  const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button.button));
  out.name = name ? name : "";
  return out;
}

PlatformEvent resizeEvent(const SDL_WindowEvent& window) {
  PlatformEvent out;
  out.type = EventType::Resize;
  out.windowSize = {window.data1, window.data2};
  // Stands in when the id no longer finds a window; otherwise the call below overwrites it with
  // the size in pixels.
  out.drawableSize = out.windowSize;
  if (SDL_Window* sdlWindow = SDL_GetWindowFromID(window.windowID))
    SDL_GL_GetDrawableSize(sdlWindow, &out.drawableSize.x, &out.drawableSize.y);
  return out;
}

// For events that carry nothing but their type, and as the starting point for those that add a
// field or two.
PlatformEvent simple(EventType type) {
  PlatformEvent out;
  out.type = type;
  return out;
}

std::optional<PlatformEvent> windowEvent(const SDL_WindowEvent& window) {
  // SDL sends SIZE_CHANGED for changes made by the program as well as by the user.
  // SDL_WINDOWEVENT_RESIZED can follow it for the same change, so passing that on too would report
  // one resize twice.
  if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return resizeEvent(window);
  // SDL normally adds an SDL_QUIT of its own when the last window closes, so one click can yield
  // two Quit events; readers should accept the repeat.
  if (window.event == SDL_WINDOWEVENT_CLOSE) return simple(EventType::Quit);
  return std::nullopt;
}

std::optional<PlatformEvent> mouseEvent(const SDL_Event& event) {
  // Touches already arrive as finger events; their synthesized mouse twins
  // would press every on-screen control twice.
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      PlatformEvent out = simple(EventType::MouseMove);
      out.position = {float(event.motion.x), float(event.motion.y)};
      // Relative motion comes from SDL rather than from subtracting positions, so it continues in
      // relative mouse mode, where the cursor stays put.
      out.delta = {float(event.motion.xrel), float(event.motion.yrel)};
      return out;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return mouseButtonEvent(event.button,
                              event.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp);
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      PlatformEvent out = simple(EventType::MouseWheel);
      // With flipped ("natural") scrolling SDL reports the opposite sign; undoing it keeps y > 0
      // as away from the user. A flipped y of -1 comes out as 1.
      float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.delta = {sign * float(event.wheel.x), sign * float(event.wheel.y)};
      return out;
    }
    default: return std::nullopt;
  }
}

std::optional<PlatformEvent> padEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERAXISMOTION: return padAxisEvent(event.caxis);
    case SDL_CONTROLLERBUTTONDOWN: return padButtonEvent(event.cbutton, EventType::PadButtonDown);
    case SDL_CONTROLLERBUTTONUP: return padButtonEvent(event.cbutton, EventType::PadButtonUp);
    case SDL_CONTROLLERDEVICEADDED: {
      PlatformEvent out = simple(EventType::PadAdded);
      // A device index, valid only for opening the pad; it must be exchanged for the instance id
      // before it is compared with other pad events.
      out.pad = event.cdevice.which;
      return out;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      PlatformEvent out = simple(EventType::PadRemoved);
      // On removal SDL already gives the instance id, so this one can be used for lookup as it is.
      out.pad = event.cdevice.which;
      return out;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<PlatformEvent> translateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return simple(EventType::Quit);
    case SDL_WINDOWEVENT: return windowEvent(event.window);
    case SDL_KEYDOWN: return keyEvent(event.key, EventType::KeyDown);
    case SDL_KEYUP: return keyEvent(event.key, EventType::KeyUp);
    case SDL_FINGERDOWN: return fingerEvent(event.tfinger, EventType::FingerDown);
    case SDL_FINGERMOTION: return fingerEvent(event.tfinger, EventType::FingerMove);
    case SDL_FINGERUP: return fingerEvent(event.tfinger, EventType::FingerUp);
    default: break;
  }
  // The mouse and pad types do not overlap, so the order of these two does not matter. An event
  // neither knows comes out as nothing.
  if (auto mouse = mouseEvent(event)) return mouse;
  return padEvent(event);
}

}  // namespace engine
