#include "game/behaviours/ObjectsOff.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void ObjectsOff::onEnable() {
  // An empty slot is skipped so the others still switch.
  for (auto& o : objects)
    if (o) o->setActive(false);
}

void ObjectsOff::registerType(engine::TypeRegistry& r) {
  r.add<ObjectsOff>("ObjectsOff").field("objects", &ObjectsOff::objects);
}

}  // namespace game
