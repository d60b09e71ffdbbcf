#pragma once
#include "engine/core/Object.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

// The menu's count of the best stars of every level together, out of all
// there are to win, set on its first frame.
class StarTotal : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  void start() override;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
