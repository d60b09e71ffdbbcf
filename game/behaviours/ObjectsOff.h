#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace game {

// Deactivates a list of objects whenever its own object is activated.
class ObjectsOff : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> objects;

  void onEnable() override;
  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
