#pragma once
// Private to engine-physics: sweep-and-slide movement of a capsule through
// the world, the way a character controller walks: slide sideways along what
// blocks, then come down onto the ground; when a wall stops it, try again
// lifted by the step height to climb onto a step.
#include <btBulletCollisionCommon.h>

#include <optional>

#include "engine/physics/MoveResult.h"

namespace engine {

class Body;
class CollisionRules;

// A character keeps one mover for as long as its body keeps its shapes: a
// move then sets up nothing but what changed since the last one.
class CharacterMover {
 public:
  // `body` must hold an upright capsule as its first shape.
  CharacterMover(btCollisionWorld& world, const CollisionRules& rules, const Body& body);

  // Returns where the body's origin ends up; the caller moves the body.
  MoveResult move(const btVector3& displacement, float stepOffset, float skinWidth);

 private:
  struct Contact {
    btScalar distance;
    btVector3 normal;
    btVector3 point;
  };

  // One try at the move, lifted by `step` first; false when the lift
  // would climb more than the step.
  bool attempt(btVector3 center, const btVector3& displacement, btScalar step, MoveResult& result) const;

  std::optional<Contact> sweep(const btVector3& from, const btVector3& motion) const;
  // Moves `center` up to `distance` along the unit vector `dir`, stopping a
  // skin width short of what blocks, or backing off by up to -`backOff`
  // when already closer; returns how far it went.
  btScalar advance(btVector3& center, const btVector3& dir, btScalar distance, std::optional<Contact>* contact,
                   btScalar backOff = 0) const;
  btVector3 slide(btVector3 center, btVector3 motion, MoveResult& result) const;
  btVector3 depenetrate(btVector3 center);
  // Takes the body's rotation again when it turned since the last move.
  void followRotation();

  btCollisionWorld& world_;
  const CollisionRules& rules_;
  const Body& body_;
  btScalar skin_ = 0;
  btQuaternion rotation_;
  // The capsule's centre relative to the body's origin, in world axes.
  btVector3 offset_;
  btCapsuleShape shape_;
  // How far the capsule's box reaches from its centre either way.
  btVector3 extent_;
  // What the capsule is put in to find what it starts inside.
  btCollisionObject probe_;
};

}  // namespace engine
