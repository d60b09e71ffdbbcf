#include "game/behaviours/ObjectsOnOff.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void ObjectsOnOff::onEnable() {
  // An empty slot is skipped so the others still switch.
  for (auto& o : objects)
    if (o) o->setActive(true);
}

void ObjectsOnOff::onDisable() {
  for (auto& o : objects)
    if (o) o->setActive(false);
}

void ObjectsOnOff::registerType(engine::TypeRegistry& r) {
  r.add<ObjectsOnOff>("ObjectsOnOff").field("objects", &ObjectsOnOff::objects);
}

}  // namespace game
