#pragma once
#include <functional>

namespace engine {

// The game clock. It is fed each frame's real interval (nothing below the
// app reads the wall clock); frame time is that interval, capped at 1/3 s,
// times the time scale. Game time sums frame time over the whole run, scene
// time since the current scene loaded.
class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  float timeScale() const { return timeScale_; }
  // Notifies the observer (the trace) when the value changes.
  void setTimeScale(float s);
  void setTimeScaleObserver(std::function<void(float)> f) { observer_ = std::move(f); }

  // Scaled frame time; inside a physics step it is the fixed step.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : dt_; }
  float unscaledDeltaTime() const { return realDt_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  float smoothDeltaTime() const { return smoothDt_; }
  double time() const { return time_; }
  double sceneTime() const { return sceneTime_; }
  double realtime() const { return realtime_; }
  long frameCount() const { return frame_; }

  // Starts a new frame of `realDt` real seconds.
  void advance(float realDt);
  void resetSceneTime() { sceneTime_ = 0; }
  void setInFixedStep(bool on) { inFixedStep_ = on; }

 private:
  float timeScale_ = 1;
  float dt_ = 0, realDt_ = 0, smoothDt_ = 0;
  double time_ = 0, sceneTime_ = 0, realtime_ = 0;
  long frame_ = 0;
  bool inFixedStep_ = false;
  std::function<void(float)> observer_;
};

}  // namespace engine
