/*
 * Lets the player carry a prop: while held, it is placed in front of the main camera, and "Carry"
 * either drops it or casts a ray for an object tagged Carry.
 */
#include "kit/ObjectCarry.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "kit/BodyMovement.h"

namespace kit {

void ObjectCarry::update() {
  engine::Camera* cam = engine::Camera::main(scene());
  if (!cam) return;
  const engine::Transform& view = cam->transform();
  if (carried) carried->transform().setPosition(view.position() + view.forward() * holdDistance);
  if (!scene().input().getButtonDown("Carry")) return;
  if (carried) {
    Drop();
    // Without this return, one press could drop the prop and pick it up again through the ray
    // below.
    return;
  }
  auto hit = scene().service<engine::Physics>().raycast(view.position(), view.forward(), reach);
  if (hit && hit->object().compareTag("Carry")) PickUp(hit->object());
}

void ObjectCarry::PickUp(engine::Object& prop) { carried = &prop; }

void ObjectCarry::Drop() {
  carried.reset();
  // NPCPlayerView passes this time on to NPCs. It is stamped even if nothing was carried, as the
  // op can call Drop() at any time.
  if (auto* body = object().getComponent<BodyMovement>()) body->dropTime = static_cast<float>(clock().time());
}

void ObjectCarry::registerType(engine::TypeRegistry& r) {
  r.add<ObjectCarry>("ObjectCarry")
      .field("reach", &ObjectCarry::reach)
      .field("holdDistance", &ObjectCarry::holdDistance)
      .op("Drop", &ObjectCarry::Drop);
}

}  // namespace kit
