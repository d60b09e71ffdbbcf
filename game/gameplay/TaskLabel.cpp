/*
 * Registers TaskLabel with its label text as a named field.
 */
#include "game/gameplay/TaskLabel.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void TaskLabel::registerType(engine::TypeRegistry& r) {
  r.add<TaskLabel>("TaskLabel").field("label", &TaskLabel::label);
}

}  // namespace game
