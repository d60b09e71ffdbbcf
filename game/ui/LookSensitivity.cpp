/*
 * Ties a slider to the look's sensitivity scale and keeps it in the store as a whole percent.
 * reload fills the slider from the store; update hands slider changes to `look` straight away but
 * stores them only on release, while Slower and Faster store at once.
 */
#include "game/ui/LookSensitivity.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/Slider.h"
#include "kit/Look.h"

namespace game {

namespace {

constexpr const char* kKey = "LookSensitivity";
constexpr int kDefaultPercent = 100;

// Rounds to the nearest percent, so a float just under a whole number does not lose one.
int percent(float scale) { return static_cast<int>(std::lround(scale * 100.0f)); }

}  // namespace

void LookSensitivity::start() { reload(); }

void LookSensitivity::reload() {
  int stored = scene().store().getInt(kKey);
  // A stored value of 0 or less counts as 100 percent; 80 sets the slider to 0.8.
  slider->setValue(float(stored > 0 ? stored : kDefaultPercent) / 100.0f);
  apply(slider->value());
}

void LookSensitivity::update() {
  if (slider->value() != look->sensitivityScale) apply(slider->value());
  bool held = slider->held();
  // Held last frame and not now: the drag has just ended, so one drag makes at most one write.
  if (wasHeld_ && !held) store();
  wasHeld_ = held;
}

void LookSensitivity::Slower() {
  slider->setValue(slider->value() - step);
  apply(slider->value());
  store();
}

void LookSensitivity::Faster() {
  slider->setValue(slider->value() + step);
  apply(slider->value());
  store();
}

void LookSensitivity::apply(float scale) { look->sensitivityScale = scale; }

// Only a real change is written: the store keeps what the player chose.
void LookSensitivity::store() {
  engine::Store& s = scene().store();
  int chosen = percent(slider->value());
  int stored = s.getInt(kKey);
  // With nothing stored and the slider at 1.0, both sides are 100 and nothing is written.
  if (chosen != (stored > 0 ? stored : kDefaultPercent)) s.setInt(kKey, chosen);
}

void LookSensitivity::registerType(engine::TypeRegistry& r) {
  r.add<LookSensitivity>("LookSensitivity")
      .field("slider", &LookSensitivity::slider)
      .field("look", &LookSensitivity::look)
      .field("step", &LookSensitivity::step)
      .op("Slower", &LookSensitivity::Slower)
      .op("Faster", &LookSensitivity::Faster);
}

}  // namespace game
