#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// What a press of the task button does at the trigger that carries it
// ("OPEN", "PICK UP", "PRANK", ...): the button shows it while the player
// stands there. Any trigger that offers the task button may carry one.
class TaskLabel : public engine::Component {
 public:
  std::string label;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
