#pragma once
#include "engine/core/Object.h"

namespace game {

// Whether the object goes at the end of this frame with an ancestor: a
// later menu's service object, discarded as soon as it is created.
inline bool beingRemoved(const engine::Object& o) {
  for (const engine::Object* p = &o; p; p = p->parent())
    if (p->destroyPending()) return true;
  return false;
}

}  // namespace game
