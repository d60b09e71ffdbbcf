#pragma once
// Handle of a body in a PhysicsWorld. The generation tells a body apart from
// a later one that reuses its slot, so a handle kept after `remove` is
// recognised as stale instead of reaching the newcomer.
#include <compare>
#include <cstdint>

namespace engine {

struct BodyId {
  std::uint32_t index = 0;
  // 0 never names a live body, so a default BodyId is empty.
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  auto operator<=>(const BodyId&) const = default;
};

}  // namespace engine
