/*
 * Computes a canvas's scale and keeps the scene's list of live canvases in step with enabling and
 * disabling.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/LiveList.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

float Canvas::scaleFor(Vec2 screen) const {
  // Matches width and height equally: the geometric mean of both ratios.
  float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
  // On a 2560×720 screen against the 1280×720 reference the ratios are 2 and 1, giving about 1.41.
  return std::sqrt(sx * sy);
}

void Canvas::onEnable() { liveList<Canvas>(scene()).live(*this, true); }

void Canvas::onDisable() { liveList<Canvas>(scene()).live(*this, false); }

void Canvas::registerType(TypeRegistry& reg) {
  reg.add<Canvas>("Canvas")
      .field("renderMode", &Canvas::renderMode)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution);
}

}  // namespace engine
