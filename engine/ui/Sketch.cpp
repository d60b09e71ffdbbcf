/*
 * Empties a drawing's four shape lists, and registers just its colour and raycast flag as fields.
 */
#include "engine/ui/Sketch.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Sketch::clear() {
  boxes.clear();
  lines.clear();
  dots.clear();
  labels.clear();
}

void Sketch::registerType(TypeRegistry& reg) {
  reg.add<Sketch>("Sketch").field("color", &Sketch::color).field("raycastTarget", &Sketch::raycastTarget);
}

}  // namespace engine
