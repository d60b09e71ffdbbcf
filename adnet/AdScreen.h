#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace adnet {

// The root of a shown full-screen ad; its close button calls Close.
class AdScreen : public engine::Component {
 public:
  uint64_t shownId = 0;

  // The player closed the ad.
  void Close();

  static void registerType(engine::TypeRegistry& r);
};

// The types of what shown ads put on screen.
void registerAdTypes(engine::TypeRegistry& r);

}  // namespace adnet
