#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The words of a sound that tells the player something, for a player who
// cannot hear it: beside an AudioSource, `text` goes up in the caption line
// each time the source plays.
class Caption : public engine::Component {
 public:
  std::string text;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
