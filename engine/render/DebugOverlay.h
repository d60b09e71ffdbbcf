#pragma once

namespace engine {

// A small window in the top-left corner with frames per second, frame time
// and draw calls. The window front-end toggles it with F3.
class DebugOverlay {
 public:
  void toggle() { visible_ = !visible_; }
  bool visible() const { return visible_; }

  // Once per frame between UiPainter::beginFrame and endFrame, with the real
  // time of the frame; draws only while visible, but always keeps the
  // average current.
  void draw(float frameSeconds, int drawCalls);
  // Running average of the frame time in seconds.
  float averageFrameSeconds() const { return average_; }

 private:
  bool visible_ = false;
  float average_ = 0.0f;
};

}  // namespace engine
