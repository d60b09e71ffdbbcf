#include "game/GameTypes.h"

#include "game/ads/AdsManager.h"
#include "game/behaviours/ChangeCanvasMode.h"
#include "game/behaviours/GiveDelay.h"
#include "game/behaviours/ObjectsOff.h"
#include "game/behaviours/ObjectsOnOff.h"
#include "game/behaviours/OffThis.h"
#include "game/behaviours/Indication.h"
#include "game/behaviours/Rotate.h"
#include "game/ui/LevelController.h"
#include "game/ui/MenuController.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& r) {
  AdsManager::registerType(r);
  ObjectsOff::registerType(r);
  ObjectsOnOff::registerType(r);
  OffThis::registerType(r);
  GiveDelay::registerType(r);
  ChangeCanvasMode::registerType(r);
  Rotate::registerType(r);
  Indication::registerType(r);
  LevelController::registerType(r);
  MenuController::registerType(r);
}

}  // namespace game
