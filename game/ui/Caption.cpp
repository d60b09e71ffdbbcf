/*
 * Registers `text` as a field; Captions reads it when a sound starts.
 */
#include "game/ui/Caption.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void Caption::registerType(engine::TypeRegistry& r) { r.add<Caption>("Caption").field("text", &Caption::text); }

}  // namespace game
