/*
 * Sums each frame's real interval into running clocks, with game and scene time scaled by a factor
 * kept at zero or above.
 */
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {

void Clock::setTimeScale(float s) {
  s = std::max(0.0f, s);
  if (s == timeScale_) return;
  timeScale_ = s;
  if (observer_) observer_(s);
}

void Clock::advance(float realDt) {
  realDt_ = std::clamp(realDt, 0.0f, kMaxFrameTime);
  dt_ = realDt_ * timeScale_;
  // Running average over roughly the last ten frames.
  smoothDt_ = frame_ == 0 ? dt_ : smoothDt_ + (dt_ - smoothDt_) * 0.1f;
  time_ += dt_;
  sceneTime_ += dt_;
  // Not capped: a 2 s stall adds 2 here but only 1/3 to time_ at scale 1.
  realtime_ += std::max(0.0f, realDt);
  ++frame_;
}

}  // namespace engine
