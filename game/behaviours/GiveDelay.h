#pragma once
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace game {

// Activates `ads`, then `menu`, 0.1 s apart, when it starts.
class GiveDelay : public engine::Component {
 public:
  engine::Ref<engine::Object> ads;
  engine::Ref<engine::Object> menu;

  void start() override;
  engine::Sequence onNow();
  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
