/*
 * Shows a notice if the store cannot save when this component starts, then hides it through a
 * delayed call.
 */
#include "game/ui/SaveWarning.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"

namespace game {

namespace {

// Whether the player was told in this run: once is enough.
struct SaveWarningRun {
  bool told = false;
};

}  // namespace

void SaveWarning::start() {
  bool& told = scene().runState<SaveWarningRun>().told;
  if (told || scene().store().canSave()) return;
  // Set only when the notice is due, so a start with a working store leaves a later warning
  // possible.
  told = true;
  notice->setActive(true);
  invoke("Hide", showFor);
}

void SaveWarning::Hide() { notice->setActive(false); }

void SaveWarning::registerType(engine::TypeRegistry& r) {
  r.add<SaveWarning>("SaveWarning")
      .field("notice", &SaveWarning::notice)
      .field("showFor", &SaveWarning::showFor)
      .op("Hide", &SaveWarning::Hide);
}

}  // namespace game
