/*
 * Maps a finger's x on the bar to a value between the two ends, and that value back to the knob's
 * fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

// Orders the two ends first, because std::clamp needs its low bound not above its high one.
void Slider::setValue(float v) { value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

float Slider::fraction() const { return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue); }

void Slider::touch(std::optional<Vec2> at) {
  if (!at) return;
  Rect r = screenRect();
  float width = r.size().x;
  if (width <= 0.0f) return;
  // On a bar from x 100 to 300, a finger at 150 gives 0.25.
  float along = std::clamp((at->x - r.min.x) / width, 0.0f, 1.0f);
  setValue(minValue + along * (maxValue - minValue));
}

static std::string checkSlider(Slider& s) {
  return s.minValue < s.maxValue ? "" : "minValue must be less than maxValue";
}

void Slider::registerType(TypeRegistry& reg) {
  auto b = reg.add<Slider>("Slider");
  commonFields(b)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("fillColor", &Slider::fillColor)
      .check(checkSlider);
}

}  // namespace engine
