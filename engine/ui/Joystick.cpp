/*
 * Merges deflections from several sources into one stick. Touches are turned into a deflection and
 * join other callers in drive(), which records each source separately and feeds both axes under
 * that source's id; knob() and held() read the same record.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

void Joystick::drive(int source, Vec2 deflection) {
  float length = glm::length(deflection);
  if (length > 1.0f) deflection /= length;
  // A centred source is removed, not stored as zero, since held() takes a non-empty map as held.
  if (deflection == Vec2(0.0f)) bySource_.erase(source);
  else bySource_[source] = deflection;
  scene().input().setAxis(horizontalAxis, deflection.x, source);
  scene().input().setAxis(verticalAxis, deflection.y, source);
}

Vec2 Joystick::knob() const {
  Vec2 best{0.0f};
  for (const auto& [source, d] : bySource_)
    if (glm::length(d) > glm::length(best)) best = d;
  return best;
}

bool Joystick::held() const { return owner().has_value() || !bySource_.empty(); }

void Joystick::touch(std::optional<Vec2> at) {
  if (!at) {
    drive(kTouchSource, Vec2(0.0f));
    return;
  }
  // In a 200 by 100 rect the radius is 50, so a finger 25 pixels above the centre gives (0, 0.5).
  Rect r = screenRect();
  float radius = std::min(r.size().x, r.size().y) * 0.5f;
  if (radius <= 0.0f) return;
  // Screen y runs down; the stick's y runs up.
  Vec2 d = (*at - r.center()) / radius;
  drive(kTouchSource, {d.x, -d.y});
}

void Joystick::releaseAll() {
  // drive() erases from bySource_, so the loop walks a copy.
  auto sources = bySource_;
  for (const auto& entry : sources) drive(entry.first, Vec2(0.0f));
}

static std::string checkJoystick(Joystick& j) {
  if (j.horizontalAxis.empty() || j.verticalAxis.empty()) return "a joystick needs both axis names";
  if (j.knobSize <= 0.0f || j.knobSize > 1.0f) return "knobSize must lie in (0, 1]";
  return "";
}

void Joystick::registerType(TypeRegistry& reg) {
  auto b = reg.add<Joystick>("Joystick");
  commonFields(b)
      .field("horizontalAxis", &Joystick::horizontalAxis)
      .field("verticalAxis", &Joystick::verticalAxis)
      .field("knobSprite", &Joystick::knobSprite)
      .field("knobSize", &Joystick::knobSize)
      .check(checkJoystick);
}

}  // namespace engine
