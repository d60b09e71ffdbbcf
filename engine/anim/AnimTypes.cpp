/*
 * Passes the registry to each animation component, which describes its own fields.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

void registerAnimTypes(TypeRegistry& r) {
  Animator::registerType(r);
  Animation::registerType(r);
}

}  // namespace engine
