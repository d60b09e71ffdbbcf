#include "engine/input/Input.h"

#include <cmath>

namespace engine {

namespace {

// The entry for `name`, made on first use. Looks up before it builds a key:
// the controls and the bot write the same few names every frame.
template <class Map> typename Map::mapped_type& slot(Map& map, std::string_view name) {
  auto it = map.find(name);
  return it != map.end() ? it->second : map.try_emplace(std::string(name)).first->second;
}

}  // namespace

void Input::setButton(std::string_view name, bool down, int source) {
  auto& b = slot(buttons_, name);
  unsigned bit = 1u << (source & 31);
  // A tap that goes down and up between two samples still counts as a
  // press for one frame.
  if (down && !(b.holders & bit)) b.pulse = true;
  b.holders = down ? (b.holders | bit) : (b.holders & ~bit);
}

void Input::press(std::string_view name) { slot(buttons_, name).pulse = true; }

void Input::setAxis(std::string_view name, float value, int source) { slot(axes_, name).bySource[source] = value; }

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
