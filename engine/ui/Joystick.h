#pragma once
#include <map>
#include <string>

#include "engine/ui/TouchControl.h"

namespace engine {

// A movement stick: the knob follows the owning finger inside the base
// circle (radius half the rect's smaller side) and feeds two named axes in
// -1..1, x to the right and y up the screen. Keys and pads drive the same
// stick through drive(), each as its own source.
class Joystick : public TouchControl {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Asset knobSprite;
  // Knob diameter as a part of the base's.
  float knobSize = 0.45f;

  // Holds the stick at a deflection for one source; (0, 0) lets go.
  // Longer deflections are cut to the unit circle.
  void drive(int source, Vec2 deflection);
  // The deflection drawn: the longest of all sources.
  Vec2 knob() const;
  bool held() const override;

  static void registerType(TypeRegistry& r);

 protected:
  void touch(std::optional<Vec2> at) override;
  void releaseAll() override;

 private:
  std::map<int, Vec2> bySource_;
};

}  // namespace engine
