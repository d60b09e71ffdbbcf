/*
 * Hands out slots for bodies and resolves handles back to them. add reuses the last freed slot
 * before growing the list, and find checks both index and generation.
 */
#include "engine/physics/bullet/BodyTable.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

Body& BodyTable::add(const BodyDesc& desc) {
  std::uint32_t index;
  if (free_.empty()) {
    index = std::uint32_t(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Slot& slot = slots_[index];
  // Raised on each use and kept by erase: the first body in a slot gets 1, the next 2, so a handle
  // holding 1 no longer matches.
  ++slot.generation;
  slot.body = std::make_unique<Body>(BodyId{index, slot.generation}, desc);
  return *slot.body;
}

void BodyTable::erase(BodyId id) {
  if (!find(id)) return;
  slots_[id.index].body.reset();
  free_.push_back(id.index);
}

Body* BodyTable::find(BodyId id) const {
  if (!id || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.body.get() : nullptr;
}

Body& BodyTable::at(BodyId id, const char* operation) const {
  if (Body* body = find(id)) return *body;
  throw std::invalid_argument(
      fmt::format("PhysicsWorld::{}: no body {}.{} (removed or never created)", operation, id.index, id.generation));
}

}  // namespace engine
