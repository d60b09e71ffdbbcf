/*
 * Decides which bodies may touch from two records: a row of 32 bits per layer, and a set of body
 * pairs. Both are written so that the order of the two sides does not matter, and a body's pairs
 * must be forgotten when it goes.
 */
#include "engine/physics/CollisionRules.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {
namespace {

void checkLayer(int layer) {
  // Comes before any use of the layer, which indexes the rows and is a shift count; shifting 32
  // bits by 32 or more is undefined.
  if (layer < 0 || layer > 31) {
    throw std::invalid_argument(fmt::format("PhysicsWorld: collision layer must lie in 0..31, got {}", layer));
  }
}

std::pair<BodyId, BodyId> ordered(BodyId a, BodyId b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

}  // namespace

CollisionRules::CollisionRules() { rows_.fill(0xffffffffu); }

void CollisionRules::setLayers(int a, int b, bool collide) {
  checkLayer(a);
  checkLayer(b);
  if (collide) {
    // Layers 3 and 5 set bit 5 in row 3 and bit 3 in row 5, so one row alone answers for its
    // layer.
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

bool CollisionRules::layersCollide(int a, int b) const {
  checkLayer(a);
  checkLayer(b);
  return (rows_[a] >> b) & 1u;
}

std::uint32_t CollisionRules::layerMask(int layer) const {
  checkLayer(layer);
  return rows_[layer];
}

void CollisionRules::setIgnored(BodyId a, BodyId b, bool ignore) {
  if (ignore) {
    ignored_.insert(ordered(a, b));
  } else {
    ignored_.erase(ordered(a, b));
  }
}

bool CollisionRules::ignored(BodyId a, BodyId b) const {
  return !ignored_.empty() && ignored_.count(ordered(a, b)) > 0;
}

void CollisionRules::forget(BodyId body) {
  std::erase_if(ignored_, [&](const auto& pair) { return pair.first == body || pair.second == body; });
}

}  // namespace engine
