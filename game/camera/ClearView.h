#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Object;
class Physics;
}  // namespace engine

namespace game {

// Keeps a view that hangs off a character out of the walls. The camera
// stays where the scene put it beside its parent unless something on the
// blocking layers stands between the character's head and that place;
// then it comes in front of it. A catch in the hallway or against a wall
// still shows the teacher, not the wallpaper.
//
// A view that also knows the floors (`floorMask`) stays over the floor she
// stands on, in the room it films: when its place is blocked or lies in
// another room it swings round her, 45 degrees at a time, to the nearest
// place that is clear and in her room, turning with her so she stays in
// the picture; if no place is, it comes as close as it must on the side
// that keeps it farthest from her.
class ClearView : public engine::Component {
 public:
  // The head, above the parent's origin, when `head` is not set.
  float eyeHeight = 1.6f;
  // What the view films; it keeps a clear line to it.
  engine::Ref<engine::Object> head;
  // Bit per layer: what the view cannot pass through.
  int blockMask = 0;
  // Bit per layer: the floors that tell one room from another; 0 for a
  // view that only keeps out of the walls.
  int floorMask = 0;
  // How far the camera keeps from what blocks it: with a floor mask the
  // radius of the sphere it sweeps, wide enough for its near plane.
  float padding = 0.2f;

  void onEnable() override;
  void lateUpdate() override;
  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Vec3 headPoint() const;
  void keepInFront(engine::Vec3 eye, engine::Vec3 along);
  void keepInRoom(engine::Vec3 eye, engine::Vec3 along);
  // How far from the head the view can go along `dir` (unit), up to
  // `length`, and stay over `room`.
  float reachInRoom(engine::Vec3 eye, engine::Vec3 dir, float length, const engine::Collider* room);
  const engine::Collider* floorUnder(engine::Vec3 point);
  engine::Physics& physics();
  void place(engine::Vec3 at, float yaw);
  void follow();

  bool homed_ = false;
  // Where and how the scene put the camera, in its parent's space.
  engine::Vec3 home_{0};
  engine::Quat homeRotation_{1, 0, 0, 0};
};

}  // namespace game
