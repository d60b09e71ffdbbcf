/*
 * Once the renderer is fetched, two methods keep the blink going by each scheduling the other.
 */
#include "game/behaviours/Indication.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void Indication::start() {
  mr = object().getComponent<engine::MeshRenderer>();
  OnMesh();
}

void Indication::OnMesh() {
  mr->setEnabled(true);
  invoke("OffMesh", 0.5f);
}

void Indication::OffMesh() {
  mr->setEnabled(false);
  invoke("OnMesh", 0.5f);
}

void Indication::registerType(engine::TypeRegistry& r) {
  // The delayed calls use these same names as strings, so rename both together.
  r.add<Indication>("Indication").op("OnMesh", &Indication::OnMesh).op("OffMesh", &Indication::OffMesh);
}

}  // namespace game
