#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace game {

// Switches a list of objects on and off together with its own object.
class ObjectsOnOff : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> objects;

  void onEnable() override;
  void onDisable() override;
  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
