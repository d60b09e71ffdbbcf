#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace game {

// Puts a canvas into camera-drawn screen space whenever its object is
// activated.
class ChangeCanvasMode : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;

  void onEnable() override;
  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
