#pragma once
// Private to engine-physics: which bodies may touch. Layers pair up through a
// symmetric 32 x 32 matrix (all pairs collide at first), and single pairs
// of bodies can be told to ignore each other.
#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/physics/BodyId.h"

namespace engine {

class CollisionRules {
 public:
  CollisionRules();

  // Throws std::invalid_argument for a layer outside 0..31.
  void setLayers(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  // Bit l set when `layer` collides with layer l.
  std::uint32_t layerMask(int layer) const;

  void setIgnored(BodyId a, BodyId b, bool ignore);
  bool ignored(BodyId a, BodyId b) const;
  // Drops every ignored pair that names the body.
  void forget(BodyId body);

 private:
  std::array<std::uint32_t, 32> rows_;
  std::set<std::pair<BodyId, BodyId>> ignored_;
};

}  // namespace engine
