#pragma once
#include "engine/core/Object.h"

namespace kit {

// Lets the player carry one loose prop in front of the view: a press of
// "Carry" picks up the object tagged "Carry" that the view meets within
// `reach`, the next press drops it. Each drop is written to the player's
// body as its drop time (NPCs do not hear his shots for a while after).
class ObjectCarry : public engine::Component {
 public:
  float reach = 2.5f;
  float holdDistance = 1.2f;
  engine::Ref<engine::Object> carried;

  void update() override;
  void PickUp(engine::Object& prop);
  void Drop();

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
