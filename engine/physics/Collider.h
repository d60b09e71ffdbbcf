#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapingField.h"

namespace engine {

class Physics;
class Rigidbody;

// What a collider's shape is built from: two keys are equal exactly when
// the shapes they make are, so a change of any shaping field shows.
struct ShapeKey {
  int kind = 0;
  Vec3 center{0.0f};
  Vec3 size{0.0f};
  const void* mesh = nullptr;
  bool convex = false;
  bool operator==(const ShapeKey&) const = default;
};

// A collision shape on an object. It follows its object's transform before
// every physics step. Without an enabled Rigidbody on its object it is
// static (or moves with a Rigidbody on a parent); as a trigger it never
// pushes and reports overlaps with colliders that can move to the
// components of both objects (onTriggerEnter / onTriggerExit).
class Collider : public Component {
 public:
  ShapingField<bool> isTrigger = false;

  ~Collider() override;
  void onEnable() override;
  void onDisable() override;

  // The shape in its object's space, before the object's scale. Throws a
  // ContentError when it cannot be made (a mesh that is not there).
  virtual Shape shape() const = 0;
  virtual ShapeKey shapeKey() const = 0;
  // Empty when the fields are sound, else what is wrong with them.
  virtual std::string problem() const = 0;

 private:
  // The service this collider is registered with while live.
  Physics* physics_ = nullptr;
};

}  // namespace engine
