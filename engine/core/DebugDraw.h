#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Debug shapes in world space for the window build to draw over the scene:
// solid spheres, lines and text labels. It lives for the run
// (scene.runState<DebugDraw>()); the scene empties it at the start of every
// frame, so what components add during a frame is drawn once, after it.
// Components add only while it is shown, which the window front-end toggles.
class DebugDraw {
 public:
  struct Sphere {
    Vec3 centre;
    float radius;
    Vec4 colour;
  };
  struct Line {
    Vec3 from, to;
    Vec4 colour;
  };
  struct Label {
    Vec3 at;
    std::string text;
    Vec4 colour;
  };

  static constexpr Vec4 kRed{1, 0, 0, 1};
  static constexpr Vec4 kGreen{0, 1, 0, 1};
  static constexpr Vec4 kBlue{0, 0, 1, 1};
  static constexpr Vec4 kYellow{1, 0.92f, 0.016f, 1};
  static constexpr Vec4 kWhite{1, 1, 1, 1};

  bool shown() const { return shown_; }
  void setShown(bool on) { shown_ = on; }
  void toggle() { shown_ = !shown_; }

  void sphere(Vec3 centre, Vec4 colour, float radius = 0.2f) { spheres_.push_back({centre, radius, colour}); }
  void line(Vec3 from, Vec3 to, Vec4 colour) { lines_.push_back({from, to, colour}); }
  void label(Vec3 at, std::string text, Vec4 colour = kWhite) { labels_.push_back({at, std::move(text), colour}); }
  void clear();

  const std::vector<Sphere>& spheres() const { return spheres_; }
  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Label>& labels() const { return labels_; }

 private:
  bool shown_ = false;
  std::vector<Sphere> spheres_;
  std::vector<Line> lines_;
  std::vector<Label> labels_;
};

}  // namespace engine
