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
// A second finger makes a pinch: while two fingers rest on the area the
// view does not turn, and spreading them feeds `zoomAxis` (positive zooms
// in) by `pinchZoom` per reference pixel, for the frame they moved in. The
// mouse wheel and the pad's shoulder buttons zoom through addZoom().
class LookArea : public TouchControl {
 public:
  LookArea() { color = {1, 1, 1, 0}; }

  std::string horizontalAxis = "Look X";
  std::string verticalAxis = "Look Y";
  float fullRateSpeed = 600.0f;
  std::string zoomAxis = "Mouse Scroll Wheel";
  float pinchZoom = 0.001f;

  // Motion of one source this frame, in screen pixels (y down).
  void addDrag(int source, Vec2 screenDelta);
  // Holds a turn rate for one source; (0, 0) lets go.
  void hold(int source, Vec2 rate);
  // Zoom of one source for the next frame (one wheel notch is 0.1).
  void addZoom(int source, float amount);
  bool held() const override;

  // Turns the frame's drags into rates for the next input sample.
  void update() override;

  static void registerType(TypeRegistry& r);

 protected:
  void touch(std::optional<Vec2> at) override;
  void releaseAll() override;
  bool grabSecond(int /*pointer*/) override { return !second_.has_value(); }
  void touchSecond(int pointer, std::optional<Vec2> at) override;

 private:
  struct Finger {
    int pointer;
    Vec2 at;
  };
  void write(int source, Vec2 rate);
  void pinch();
  std::map<int, Vec2> drags_;  // screen pixels moved since the last update
  std::map<int, Vec2> holds_;
  std::map<int, float> zooms_;  // zoom since the last update
  std::optional<Vec2> fingerAt_;
  std::optional<Finger> second_;
  float spread_ = 0;  // screen pixels between the two fingers
};

}  // namespace engine
