/*
 * Passes one registry to each navigation component, which then registers itself with it.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"

namespace engine {

void registerNavTypes(TypeRegistry& r) {
  NavMeshAgent::registerType(r);
  NavWalkable::registerType(r);
}

}  // namespace engine
