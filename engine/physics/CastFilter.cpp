/*
 * Decides whether a cast may hit a body: bit n of the mask admits layer n, and without `self` the
 * rules are not asked.
 */
#include "engine/physics/CastFilter.h"

#include "engine/physics/bullet/Body.h"
#include "engine/physics/CollisionRules.h"

namespace engine {

bool CastFilter::accepts(const Body& body) const {
  if (((layerMask >> body.layer()) & 1u) == 0) return false;
  if (body.isTrigger() && !hitTriggers) return false;
  if (self && (&body == self || (rules && rules->ignored(self->id(), body.id())))) return false;
  return true;
}

}  // namespace engine
