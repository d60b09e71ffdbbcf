#include "engine/input/Input.h"

#include <cmath>

namespace engine {

void Input::setButton(std::string_view name, bool down, int source) {
  auto& b = buttons_.try_emplace(std::string(name)).first->second;
  unsigned bit = 1u << (source & 31);
  // A tap that goes down and up between two samples still counts as a
  // press for one frame.
  if (down && !(b.holders & bit)) b.pulse = true;
  b.holders = down ? (b.holders | bit) : (b.holders & ~bit);
}

void Input::press(std::string_view name) { buttons_.try_emplace(std::string(name)).first->second.pulse = true; }

void Input::setAxis(std::string_view name, float value, int source) {
  axes_.try_emplace(std::string(name)).first->second.bySource[source] = value;
}

void Input::sample() {
  for (auto& [name, b] : buttons_) {
    b.was = b.down;
    b.down = b.holders != 0 || b.pulse;
    b.pulse = false;
  }
  for (auto& [name, a] : axes_) {
    a.value = 0;
    for (auto& [src, v] : a.bySource)
      if (std::abs(v) > std::abs(a.value)) a.value = v;
  }
}

bool Input::getButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool Input::getButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down && !it->second.was;
}

bool Input::getButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && !it->second.down && it->second.was;
}

float Input::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.value;
}

void Input::clear() {
  buttons_.clear();
  axes_.clear();
}

}  // namespace engine
