#pragma once
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Frames a scripted view on a character's head and upper body while a
// panel shows: the camera comes no farther than `distance` from the head,
// along the line it already has to it, and turns so that the head sits at
// (`screenX`, `screenY`) of the picture, clear of the panel's card. It runs
// after the view's own placement (put it after ClearView on the camera).
class FrameHead : public engine::Component {
 public:
  engine::Ref<engine::Object> head;
  // Acts only while this panel shows.
  engine::Ref<engine::Object> panel;
  float distance = 1.7f;
  // Where the head sits, as fractions of the picture from its top left.
  float screenX = 0.27f;
  float screenY = 0.38f;

  void lateUpdate() override;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace game
