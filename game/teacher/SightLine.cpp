#include "game/teacher/SightLine.h"

#include "engine/core/MeshRenderer.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void SightLine::show(float length, bool onPlayer) {
  // The bar's object sits at the eyes, so the ray is its local +z.
  transform().setLocalPosition({0, 0, length / 2});
  transform().setLocalScale({width, width, length});
  onPlayer_ = onPlayer;
  object().get<engine::MeshRenderer>().material = onPlayer ? red : pale;
}

void SightLine::registerType(engine::TypeRegistry& r) {
  r.add<SightLine>("SightLine")
      .field("pale", &SightLine::pale)
      .field("red", &SightLine::red)
      .field("width", &SightLine::width);
}

}  // namespace game
