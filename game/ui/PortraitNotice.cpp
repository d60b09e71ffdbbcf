/*
 * Compares the screen's height with its width every frame and shows or hides the notice to match,
 * so a turned device is noticed on the next update.
 */
#include "game/ui/PortraitNotice.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace game {

void PortraitNotice::update() {
  if (!notice) throw engine::ContentError("PortraitNotice on '" + object().path() + "': notice is not set");
  const engine::Vec2 screen = scene().service<engine::Ui>().screenSize();
  const bool portrait = screen.y > screen.x;
  // Switches only on a change; a square screen counts as landscape.
  if (notice->activeSelf() != portrait) notice->setActive(portrait);
}

void PortraitNotice::registerType(engine::TypeRegistry& r) {
  r.add<PortraitNotice>("PortraitNotice").field("notice", &PortraitNotice::notice);
}

}  // namespace game
