/*
 * Writes the stars won out of those possible, once at start: with 10 levels of 3 stars, 12 won
 * would read "12/30".
 */
#include "game/ui/StarTotal.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/Progress.h"

namespace game {

void StarTotal::start() {
  int all = progress::kLevelCount * progress::kMaxStars;
  text->setText(std::to_string(progress::totalStars(scene().store())) + "/" + std::to_string(all));
}

void StarTotal::registerType(engine::TypeRegistry& r) { r.add<StarTotal>("StarTotal").field("text", &StarTotal::text); }

}  // namespace game
