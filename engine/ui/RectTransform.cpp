/*
 * Turns anchors, pivot and offsets into rectangles. screenRect climbs from the element to the
 * nearest object with a canvas, gathers the RectTransforms on the way, then feeds localRect from
 * the outermost inwards, so that one result is the parent of the next. Nothing is cached: a
 * changed field shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

namespace engine {

Rect RectTransform::localRect(const Rect& parent) const {
  Vec2 a0 = parent.min + parent.size() * anchorMin;
  Vec2 a1 = parent.min + parent.size() * anchorMax;
  Vec2 size = (a1 - a0) + sizeDelta;
  // With a parent spanning x 0 to 1000 and the default fields, pivotAt.x is 500 and size.x is 100,
  // so the rect runs from 450 to 550.
  Vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
  Rect r;
  r.min = pivotAt - size * pivot;
  r.max = r.min + size;
  return r;
}

Rect RectTransform::screenRect() const {
  std::vector<const RectTransform*> chain;
  const Canvas* canvas = nullptr;
  for (const Object* o = &object(); o; o = o->parent()) {
    // Stops before the canvas object's own RectTransform is added; the safe area stands in for it
    // as the outermost parent.
    if ((canvas = o->getComponent<Canvas>())) break;
    if (auto* rt = o->getComponent<RectTransform>()) chain.push_back(rt);
  }
  const Ui& ui = scene().service<Ui>();
  Rect safe = ui.safeArea();
  // A backdrop that fills the screen (a panel's dimming) fills it all, the
  // notch's side too; everything else lays out in the safe area.
  bool backdrop = !chain.empty() && object().childCount() == 0 &&
                  std::all_of(chain.begin(), chain.end(), [](const RectTransform* rt) { return rt->fills(); });
  if (backdrop) return {{0, 0}, ui.screenSize()};
  float scale = canvas ? canvas->scaleFor(safe.size()) : 1.0f;
  Rect r{safe.min / scale, safe.max / scale};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->localRect(r);
  return {r.min * scale, r.max * scale};
}

bool RectTransform::fills() const {
  return anchorMin == Vec2(0) && anchorMax == Vec2(1) && sizeDelta == Vec2(0) && anchoredPosition == Vec2(0);
}

void RectTransform::registerType(TypeRegistry& reg) {
  reg.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace engine
