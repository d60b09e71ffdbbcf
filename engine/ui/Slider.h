#pragma once
#include "engine/ui/TouchControl.h"

namespace engine {

// A horizontal bar with a knob: a finger (or the mouse) on the bar puts
// the knob under it, and dragging moves it. `value` runs from `minValue`
// at the left end to `maxValue` at the right end.
class Slider : public TouchControl {
 public:
  Slider() { color = {1, 1, 1, 0.9f}; }

  float minValue = 0.0f;
  float maxValue = 1.0f;
  Vec4 fillColor{1.0f, 0.82f, 0.4f, 1.0f};

  float value() const { return value_; }
  // Kept inside minValue..maxValue.
  void setValue(float v);
  // Where the knob stands, 0 at the left end to 1 at the right.
  float fraction() const;
  bool held() const override { return owner().has_value(); }

  static void registerType(TypeRegistry& r);

 protected:
  void touch(std::optional<Vec2> at) override;
  void releaseAll() override {}

 private:
  float value_ = 0.0f;
};

}  // namespace engine
