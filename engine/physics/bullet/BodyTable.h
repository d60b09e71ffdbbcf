#pragma once
// Private to engine-physics: the bodies of a world by handle. A freed slot is
// reused with a new generation, so old handles stay recognisably stale.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/bullet/Body.h"

namespace engine {

class BodyTable {
 public:
  Body& add(const BodyDesc& desc);
  void erase(BodyId id);
  // Null when the handle is empty or stale.
  Body* find(BodyId id) const;
  // Throws std::invalid_argument naming `operation` when the handle is
  // empty or stale.
  Body& at(BodyId id, const char* operation) const;

  template <class F> void forEach(F&& f) const {
    for (const Slot& slot : slots_) {
      if (slot.body) f(*slot.body);
    }
  }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    std::unique_ptr<Body> body;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
