/*
 * Empties the three shape lists together and leaves the shown flag alone.
 */
#include "engine/core/DebugDraw.h"

namespace engine {

void DebugDraw::clear() {
  spheres_.clear();
  lines_.clear();
  labels_.clear();
}

}  // namespace engine
