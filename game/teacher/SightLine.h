#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The teacher's sight ray as the corner view shows it: a thin bar on a
// child of her eyes, from the eyes to where the ray stopped, pale while it
// ends on anything but the player and red while it ends on the player; then
// it is also `seenWidth` thick and, where the bar has `dashes` (a child
// laid along it in pieces), dashed, so it reads without its colour.
// LookForward shapes it from the very ray it casts.
class SightLine : public engine::Component {
 public:
  engine::Asset pale;
  engine::Asset red;
  // Thickness of the bar, in units.
  float width = 0.03f;
  float seenWidth = 0.03f;
  engine::Ref<engine::Object> dashes;

  // The ray ran `length` units along the eyes' forward axis.
  void show(float length, bool onPlayer);
  bool onPlayer() const { return onPlayer_; }

  static void registerType(engine::TypeRegistry& r);

 private:
  bool onPlayer_ = false;
};

}  // namespace game
