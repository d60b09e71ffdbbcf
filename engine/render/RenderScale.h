#pragma once
#include <array>
#include <optional>

namespace engine {

// The scale of the window the 3D views are drawn at, by the player's
// quality setting: high draws at 1, low at 0.5, and auto steps between
// them by the frame time. Auto judges once a second by the mean frame time
// of that second: over the budget, it steps down; a step down that gained
// next to nothing (on a driver where the upscale costs what the pixels
// saved) is taken back, since it only blurs; well under, it climbs
// back one step when the frame time, undone by the gain that step was
// measured to give on the way down, fits with room to spare. The gap
// between the two rules keeps it from swinging to and fro. A step taken
// back is tried again after a while (kRetryAfter judgements): one second
// measured on a busy machine must not hold the scale for the whole run.
class RenderScale {
 public:
  // The store's "Quality" values.
  enum class Quality { Auto = 0, High = 1, Low = 2 };
  static constexpr float kBudgetMs = 16.7f;
  static constexpr std::array<float, 5> kSteps{1.0f, 0.875f, 0.75f, 0.625f, 0.5f};
  static constexpr int kRetryAfter = 10;

  // A store value that names no quality reads as auto.
  static Quality qualityOf(int stored);

  void setQuality(Quality q);
  Quality quality() const { return quality_; }
  // Counts one frame of `frameMs` real time; under auto, a second's worth
  // of them may change the scale.
  void frame(float frameMs);
  float scale() const;
  // Under auto, while the frame is short of time (the last second over the
  // budget, or the scale stepped down for it): the corner view may then
  // be drawn every other frame.
  bool tight() const;

 private:
  void judge(float meanMs);
  void change(int step, float meanMs);

  Quality quality_ = Quality::Auto;
  int step_ = 0;
  float sumMs_ = 0;
  int frames_ = 0;
  // Per step, the frame time of the step below it over its own, as last
  // measured on the way down.
  std::array<std::optional<float>, kSteps.size()> ratio_{};
  // The mean before the last change of step, until the first judgement
  // after it.
  std::optional<float> arrivingFromMs_;
  bool cameDown_ = false;
  bool overBudget_ = false;  // the last second judged
  // The lowest step worth going to: a step down that gained next to
  // nothing is taken back and not tried again.
  int floor_ = int(kSteps.size()) - 1;
  // Judgements until floor_ is lifted again.
  int floorLeft_ = 0;
};

}  // namespace engine
