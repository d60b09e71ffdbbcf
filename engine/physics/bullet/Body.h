#pragma once
// Private to engine-physics: one body of the world, with its settings, its
// shapes and the Bullet rigid body that carries them.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/bullet/BodyShapes.h"

namespace engine {

class Body {
 public:
  // `desc` must have passed checkBodyDesc.
  Body(BodyId id, const BodyDesc& desc);
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  // The body behind a Bullet object of our world.
  static Body& of(const btCollisionObject* object);

  BodyId id() const { return id_; }
  BodyKind kind() const { return kind_; }
  int layer() const { return layer_; }
  bool isTrigger() const { return trigger_; }
  bool isDynamic() const { return kind_ == BodyKind::Dynamic; }
  // Dynamic, kinematic or a mover: its trigger overlaps are reported.
  bool canMove() const { return kind_ != BodyKind::Static || mover_; }
  std::uint64_t user() const { return user_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  btRigidBody& object() { return *object_; }
  const btRigidBody& object() const { return *object_; }
  const BodyShapes& shapes() const { return *shapes_; }

  void setPose(const btTransform& pose);
  // Changes with every pose and shape set here; Bullet moves dynamic
  // bodies without it.
  unsigned revision() const { return revision_; }
  // Rebuild the shapes; Bullet's cached contact algorithms for this body
  // must be dropped before.
  void setScale(glm::vec3 scale);
  void setShapes(std::vector<Shape> shapes);
  void setLayer(int layer) { layer_ = layer; }
  // The spin Bullet last worked out for a kinematic body that kept its
  // rotation through a step, with that rotation (the basis's rows) and step.
  // Plain floats, kept out of Bullet's SIMD types: with those as members
  // a sanitized build of the broadphase tests freed a pointer it never had.
  struct KinematicSpin {
    bool known = false;
    float step = 0;
    float basis[9] = {};
    float angular[3] = {};
  };
  KinematicSpin& spin() { return spin_; }

  // Whether shape `shape` contains a point given in world space.
  bool contains(int shape, const btVector3& worldPoint) const;

 private:
  void rebuildShapes();
  void updateMass();

  BodyId id_;
  std::vector<Shape> sourceShapes_;
  glm::vec3 scale_;
  BodyKind kind_;
  float mass_;
  int layer_;
  bool trigger_;
  bool mover_;
  std::uint64_t user_;
  bool enabled_ = true;
  unsigned revision_ = 0;
  KinematicSpin spin_;
  std::unique_ptr<BodyShapes> shapes_;
  std::unique_ptr<btRigidBody> object_;
};

}  // namespace engine
