#include "engine/render/RenderScale.h"

namespace engine {

namespace {

// A step down that saves less than this share of the frame is no gain.
constexpr float kUsefulGain = 0.05f;
// A climb must be expected to leave this share of the budget spare.
constexpr float kClimbRoom = 0.85f;
constexpr float kJudgeEveryMs = 1000.0f;

}  // namespace

RenderScale::Quality RenderScale::qualityOf(int stored) {
  if (stored == int(Quality::High)) return Quality::High;
  if (stored == int(Quality::Low)) return Quality::Low;
  return Quality::Auto;
}

void RenderScale::setQuality(Quality q) {
  if (q == quality_) return;
  // Auto starts afresh from full scale.
  *this = RenderScale();
  quality_ = q;
}

float RenderScale::scale() const {
  switch (quality_) {
    case Quality::High: return 1.0f;
    case Quality::Low: return 0.5f;
    case Quality::Auto: break;
  }
  return kSteps[std::size_t(step_)];
}

bool RenderScale::tight() const { return quality_ == Quality::Auto && (step_ > 0 || overBudget_); }

void RenderScale::frame(float frameMs) {
  if (quality_ != Quality::Auto || !(frameMs >= 0)) return;
  sumMs_ += frameMs;
  ++frames_;
  if (sumMs_ < kJudgeEveryMs) return;
  judge(sumMs_ / float(frames_));
  sumMs_ = 0;
  frames_ = 0;
}

void RenderScale::judge(float meanMs) {
  overBudget_ = meanMs > kBudgetMs;
  if (floorLeft_ > 0 && --floorLeft_ == 0) floor_ = int(kSteps.size()) - 1;
  const std::size_t here = std::size_t(step_);
  const bool arrived = arrivingFromMs_.has_value();
  if (arrived && cameDown_) {
    // What this step costs against the one above: the gain of the step.
    ratio_[here - 1] = meanMs / *arrivingFromMs_;
    if (*ratio_[here - 1] > 1 - kUsefulGain) {
      floor_ = step_ - 1;
      floorLeft_ = kRetryAfter;
      change(step_ - 1, meanMs);
      return;
    }
  }
  arrivingFromMs_.reset();
  if (meanMs > kBudgetMs) {
    if (step_ < floor_) change(step_ + 1, meanMs);
    return;
  }
  if (step_ == 0 || !ratio_[here - 1]) return;
  // The step above would cost this frame's time undone by that gain.
  if (meanMs / *ratio_[here - 1] <= kBudgetMs * kClimbRoom) change(step_ - 1, meanMs);
}

void RenderScale::change(int step, float meanMs) {
  cameDown_ = step > step_;
  step_ = step;
  arrivingFromMs_ = meanMs;
}

}  // namespace engine
