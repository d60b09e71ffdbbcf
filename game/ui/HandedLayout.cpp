/*
 * Moves the HUD controls between hands. awake records each control's right-handed placing, and
 * setLeftHanded works from that record, not from the current layout, so repeated switches do not
 * add up.
 */
#include "game/ui/HandedLayout.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

engine::Vec2 mirrored(engine::Vec2 v) { return {1 - v.x, v.y}; }

}  // namespace

void HandedLayout::awake() {
  for (auto& c : controls) {
    auto& r = c->get<engine::RectTransform>();
    right_.push_back({r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition});
  }
}

void HandedLayout::setLeftHanded(bool left) {
  left_ = left;
  // Before awake there are no records: `left_` changes but no control moves.
  for (size_t i = 0; i < controls.size() && i < right_.size(); ++i) {
    auto& r = controls[i]->get<engine::RectTransform>();
    const Placing& p = right_[i];
    if (!left) {
      r.anchorMin = p.anchorMin;
      r.anchorMax = p.anchorMax;
      r.pivot = p.pivot;
      r.anchoredPosition = p.position;
      continue;
    }
    // Mirrored anchors swap ends: the span's low side was its high one.
    r.anchorMin = {1 - p.anchorMax.x, p.anchorMin.y};
    // An anchor span of 0.1 to 0.3 becomes 0.7 to 0.9; without the swap the minimum would lie
    // above the maximum.
    r.anchorMax = {1 - p.anchorMin.x, p.anchorMax.y};
    r.pivot = mirrored(p.pivot);
    r.anchoredPosition = i < leftPositions.size() ? leftPositions[i] : engine::Vec2(-p.position.x, p.position.y);
  }
}

void HandedLayout::registerType(engine::TypeRegistry& r) {
  r.add<HandedLayout>("HandedLayout")
      .field("controls", &HandedLayout::controls)
      .field("leftPositions", &HandedLayout::leftPositions);
}

}  // namespace game
