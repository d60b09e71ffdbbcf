#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// The debug overlay of NPCs as plain data, for a renderer to draw on top of
// the scene: solid spheres, lines and text labels in world space.
class NpcGizmos {
 public:
  struct Sphere {
    engine::Vec3 center;
    float radius;
    engine::Vec4 colour;
  };
  struct Line {
    engine::Vec3 from, to;
    engine::Vec4 colour;
  };
  struct Label {
    engine::Vec3 at;
    std::string text;
  };

  static constexpr engine::Vec4 kRed{1, 0, 0, 1};
  static constexpr engine::Vec4 kGreen{0, 1, 0, 1};
  static constexpr engine::Vec4 kBlue{0, 0, 1, 1};
  static constexpr engine::Vec4 kYellow{1, 0.92f, 0.016f, 1};

  void sphere(engine::Vec3 c, engine::Vec4 colour, float radius = 0.2f) { spheres.push_back({c, radius, colour}); }
  void line(engine::Vec3 a, engine::Vec3 b, engine::Vec4 colour) { lines.push_back({a, b, colour}); }
  void label(engine::Vec3 at, std::string text) { labels.push_back({at, std::move(text)}); }
  void clear() {
    spheres.clear();
    lines.clear();
    labels.clear();
  }

  std::vector<Sphere> spheres;
  std::vector<Line> lines;
  std::vector<Label> labels;
};

}  // namespace game
