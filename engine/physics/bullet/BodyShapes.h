#pragma once
// Private to engine-physics: the Bullet shapes of one body, built from its
// Shape list at one scale (scale and centres are baked into them).
#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

class BodyShapes {
 public:
  BodyShapes(const std::vector<Shape>& shapes, glm::vec3 scale);
  ~BodyShapes();
  BodyShapes(const BodyShapes&) = delete;
  BodyShapes& operator=(const BodyShapes&) = delete;

  // What the collision object holds: the only shape, or a compound.
  btCollisionShape* root() const { return root_; }
  // Which entry of the Shape list a Bullet hit names.
  int shapeIndex(const btCollisionWorld::LocalShapeInfo* info) const;
  // Whether a point in the body's space lies inside shape `index`; a
  // triangle mesh contains nothing.
  bool contains(int index, const btVector3& point) const;
  // The front normal, in the body's space, of the mesh triangle a hit
  // names; empty when the body is no mesh.
  std::optional<btVector3> frontNormal(const btCollisionWorld::LocalShapeInfo* info) const;
  // Shape `index` when it is a capsule, with its centre in the body's space.
  const btCapsuleShape* capsule(int index, btVector3& center) const;

 private:
  struct Mesh;
  struct Part {
    std::unique_ptr<btCollisionShape> shape;
    btVector3 center;
  };

  void addPart(const Shape& shape, glm::vec3 scale);

  std::vector<Part> parts_;
  std::unique_ptr<Mesh> mesh_;
  std::unique_ptr<btCompoundShape> compound_;
  btCollisionShape* root_ = nullptr;
};

}  // namespace engine
