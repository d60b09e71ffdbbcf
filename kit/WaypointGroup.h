#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace kit {

// A patrol route: waypoint objects in the order they are walked, the first
// at index 0. An entry may be empty (its NPC then stands watch).
class WaypointGroup : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> wayPoints;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
