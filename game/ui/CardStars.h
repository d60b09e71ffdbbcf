#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A level card's best stars: on its first frame, shows the first `stars`
// for as many stars as the level's best. A locked card shows none.
class CardStars : public engine::Component {
 public:
  int level = 1;
  std::vector<engine::Ref<engine::Object>> stars;

  void start() override;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
