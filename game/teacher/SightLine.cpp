#include "game/teacher/SightLine.h"

#include "engine/core/MeshRenderer.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void SightLine::show(float length, bool onPlayer) {
  // The bar's object sits at the eyes, so the ray is its local +z.
  transform().setLocalPosition({0, 0, length / 2});
  float thick = onPlayer ? seenWidth : width;
  transform().setLocalScale({thick, thick, length});
  onPlayer_ = onPlayer;
  auto& bar = object().get<engine::MeshRenderer>();
  bar.material = onPlayer ? red : pale;
  // Dashed, the whole bar gives way to its pieces.
  if (!dashes) return;
  bar.setEnabled(!onPlayer);
  if (dashes->activeSelf() != onPlayer) dashes->setActive(onPlayer);
}

void SightLine::registerType(engine::TypeRegistry& r) {
  r.add<SightLine>("SightLine")
      .field("pale", &SightLine::pale)
      .field("red", &SightLine::red)
      .field("width", &SightLine::width)
      .field("seenWidth", &SightLine::seenWidth)
      .field("dashes", &SightLine::dashes);
}

}  // namespace game
