#pragma once
#include <map>
#include <string>

#include "engine/ui/TouchControl.h"

namespace engine {

// The right part of the screen that turns the view: a finger dragging over
// it feeds two named turn rates in -1..1, x to the right and y up (the
// mouse goes through KeyRouting). A drag at `fullRateSpeed`
// reference pixels per second turns at the full rate; a still finger turns
// nothing. A pad stick holds a rate through hold().
class LookArea : public TouchControl {
 public:
  LookArea() { color = {1, 1, 1, 0}; }

  std::string horizontalAxis = "Look X";
  std::string verticalAxis = "Look Y";
  float fullRateSpeed = 600.0f;

  // Motion of one source this frame, in screen pixels (y down).
  void addDrag(int source, Vec2 screenDelta);
  // Holds a turn rate for one source; (0, 0) lets go.
  void hold(int source, Vec2 rate);
  bool held() const override;

  // Turns the frame's drags into rates for the next input sample.
  void update() override;

  static void registerType(TypeRegistry& r);

 protected:
  void touch(std::optional<Vec2> at) override;
  void releaseAll() override;

 private:
  void write(int source, Vec2 rate);
  std::map<int, Vec2> drags_;  // screen pixels moved since the last update
  std::map<int, Vec2> holds_;
  std::optional<Vec2> fingerAt_;
};

}  // namespace engine
