/*
 * Each activation writes the render mode again, so a mode set elsewhere lasts only until the next
 * activation.
 */
#include "game/behaviours/ChangeCanvasMode.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void ChangeCanvasMode::onEnable() { canvas->renderMode = "ScreenSpaceCamera"; }

void ChangeCanvasMode::registerType(engine::TypeRegistry& r) {
  r.add<ChangeCanvasMode>("ChangeCanvasMode").field("canvas", &ChangeCanvasMode::canvas);
}

}  // namespace game
