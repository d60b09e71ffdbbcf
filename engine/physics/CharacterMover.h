#pragma once
// Private to engine-physics: sweep-and-slide movement of a capsule through
// the world, the way a character controller walks: lift by the step height,
// slide sideways along what blocks, then come down again onto the ground.
#include <optional>

#include <btBulletCollisionCommon.h>

#include "engine/physics/MoveResult.h"

namespace engine {

class Body;
class CollisionRules;

class CharacterMover {
public:
    // `body` must hold a capsule as its first shape.
    CharacterMover(btCollisionWorld& world, const CollisionRules& rules, const Body& body,
                   float skinWidth);

    // Returns where the body's origin ends up; the caller moves the body.
    MoveResult move(const btVector3& displacement, float stepOffset);

private:
    struct Contact {
        btScalar distance;
        btVector3 normal;
    };

    std::optional<Contact> sweep(const btVector3& from, const btVector3& motion) const;
    // Moves `center` up to `distance` along the unit vector `dir`, stopping a
    // skin width short of what blocks; returns how far it went.
    btScalar advance(btVector3& center, const btVector3& dir, btScalar distance,
                     std::optional<Contact>* contact) const;
    btVector3 slide(btVector3 center, btVector3 motion, MoveResult& result) const;
    btVector3 depenetrate(btVector3 center);

    btCollisionWorld& world_;
    const CollisionRules& rules_;
    const Body& body_;
    btScalar skin_;
    btQuaternion rotation_;
    // The capsule's centre relative to the body's origin, in world axes.
    btVector3 offset_;
    btCapsuleShape shape_;
};

}  // namespace engine
