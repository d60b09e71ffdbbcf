#pragma once
// Private to engine-physics: which bodies a cast may hit.
#include <cstdint>

namespace engine {

class Body;
class CollisionRules;

struct CastFilter {
  std::uint32_t layerMask = 0xffffffffu;
  bool hitTriggers = true;
  // A character's own sweep: skips the character itself and the bodies it
  // ignores.
  const Body* self = nullptr;
  const CollisionRules* rules = nullptr;

  bool accepts(const Body& body) const;
};

}  // namespace engine
