#include "game/GameTypes.h"

#include "game/behaviours/ChangeCanvasMode.h"
#include "game/behaviours/GiveDelay.h"
#include "game/behaviours/ObjectsOff.h"
#include "game/behaviours/ObjectsOnOff.h"
#include "game/behaviours/OffThis.h"
#include "game/behaviours/Rotate.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& r) {
  ObjectsOff::registerType(r);
  ObjectsOnOff::registerType(r);
  OffThis::registerType(r);
  GiveDelay::registerType(r);
  ChangeCanvasMode::registerType(r);
  Rotate::registerType(r);
}

}  // namespace game
