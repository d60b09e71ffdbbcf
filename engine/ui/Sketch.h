#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class TypeRegistry;

// A drawing built in code: filled boxes, lines, dots and short labels, in
// the order of those four lists. Points are fractions of the element's rect
// (0,0 its top left, 1,1 its bottom right); widths, radii and label sizes
// are reference pixels, scaled with the canvas like every other size.
class Sketch : public Graphic {
 public:
  struct Box {
    Vec2 min, max;
    Vec4 colour;
  };
  struct Line {
    Vec2 from, to;
    Vec4 colour;
    float width;
  };
  struct Dot {
    Vec2 at;
    float radius;
    Vec4 colour;
  };
  struct Label {
    Vec2 at;  // the label's left end, on its middle line
    std::string text;
    Vec4 colour;
    float size;
  };
  std::vector<Box> boxes;
  std::vector<Line> lines;
  std::vector<Dot> dots;
  std::vector<Label> labels;

  void clear();

  static void registerType(TypeRegistry& r);
};

}  // namespace engine
