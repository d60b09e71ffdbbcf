#include "game/teacher/SetTeacherDestination.h"

#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void SetTeacherDestination::start() { nm = &object().get<engine::NavMeshAgent>(); }

// Without an agent the first frame has already reported it.
void SetTeacherDestination::update() {
  if (nm) nm->setDestination(destination->transform().position());
}

void SetTeacherDestination::registerType(engine::TypeRegistry& r) {
  r.add<SetTeacherDestination>("SetTeacherDestination").field("destination", &SetTeacherDestination::destination);
}

}  // namespace game
