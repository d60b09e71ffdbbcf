/*
 * Registers the route's waypoint list as the component's one field set from content.
 */
#include "kit/WaypointGroup.h"

#include "engine/core/TypeRegistry.h"

namespace kit {

void WaypointGroup::registerType(engine::TypeRegistry& r) {
  r.add<WaypointGroup>("WaypointGroup").field("wayPoints", &WaypointGroup::wayPoints);
}

}  // namespace kit
