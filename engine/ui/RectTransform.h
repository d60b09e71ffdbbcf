#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TypeRegistry;

struct Rect {
  Vec2 min{0}, max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Layout of a UI element inside its parent's rectangle, in reference pixels
// of its canvas (1280×720), y down from the top-left corner: anchors and
// pivot in 0..1 of the parent, a size added to the anchored span and an
// offset of the pivot from the anchor point.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0};

  // Rectangle in screen pixels, through every parent up to the canvas.
  Rect screenRect() const;
  // Whether it spans its parent's whole rectangle.
  bool fills() const;
  // Rectangle in this element's canvas reference pixels.
  Rect localRect(const Rect& parent) const;

  static void registerType(TypeRegistry& r);
};

}  // namespace engine
