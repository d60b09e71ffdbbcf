// The exact overlap test must give Bullet's own answer (its contact test)
// for every pair it answers, and leave the others to Bullet.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/bullet/ShapeOverlap.h"

namespace engine {
namespace {

// The least distance of the contacts Bullet reports; Bullet reports none
// for shapes farther apart than its contact threshold.
struct Nearest : btCollisionWorld::ContactResultCallback {
  // Called for each contact point; a negative distance means the shapes sink into each other, so
  // the minimum is the deepest contact.
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    nearest = std::min(nearest, point.getDistance());
    return 0;
  }
  // If no contact is reported this value stays, and the pair reads as far apart: it is neither
  // within the band nor <= 0.
  btScalar nearest = std::numeric_limits<btScalar>::max();
};

// Where Bullet's rounding and ours may disagree.
constexpr btScalar kBand = btScalar(0.002);

// The objects are never added to the world. contactPairTest works on the two it is given, and the
// world only supplies the dispatcher that picks the collision algorithm.
class ShapeOverlapTest : public ::testing::Test {
 protected:
  btScalar bulletDistance(btCollisionObject& a, btCollisionObject& b) {
    Nearest nearest;
    world.contactPairTest(&a, &b, nearest);
    return nearest.nearest;
  }

  // The fixture owns the object, and the returned reference stays valid when later calls grow the
  // vector, because the vector holds pointers. The shape is only pointed at and has to outlive its
  // use.
  btCollisionObject& object(btCollisionShape& shape) {
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(&shape);
    return *objects.back();
  }

  // Declaration order matters: the dispatcher is built on the configuration and the world on all
  // three, and they are destroyed in reverse.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  btSphereShape sphere{0.4f};
  btCapsuleShape capsule{0.35f, 1.1f};
  btBoxShape box{btVector3(1.0f, 0.25f, 0.6f)};
  btBoxShape smallBox{btVector3(0.3f, 0.5f, 0.2f)};
  btCompoundShape offsetBox;     // a box collider set off its object's origin
  btCompoundShape boxAndSphere;  // an object with two colliders
};

TEST_F(ShapeOverlapTest, AgreesWithBulletsContactTestOnRandomPairs) {
  // The compounds are empty until a test fills them. This child is both shifted and turned, so
  // ignoring either part of its transform would give wrong answers.
  offsetBox.addChildShape(btTransform(btQuaternion(0.3f, 0, 0), btVector3(0.5f, 0.2f, -0.3f)), &smallBox);
  boxAndSphere.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-0.6f, 0, 0)), &smallBox);
  boxAndSphere.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.7f, 0.3f, 0)), &sphere);
  struct Pair {
    btCollisionShape* a;
    btCollisionShape* b;
    const char* what;
  };
  const Pair pairs[] = {
      {&capsule, &box, "capsule in a box"},
      {&sphere, &box, "sphere in a box"},
      {&capsule, &sphere, "capsule and sphere"},
      {&capsule, &capsule, "two capsules"},
      {&sphere, &sphere, "two spheres"},
      {&capsule, &offsetBox, "capsule and an offset box"},
      {&sphere, &boxAndSphere, "sphere and a box with a sphere"},
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-1.6f, 1.6f);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  for (const Pair& pair : pairs) {
    btCollisionObject& a = object(*pair.a);
    btCollisionObject& b = object(*pair.b);
    // Counted per pair, so that one kind of pair which hardly ever touches cannot hide behind the
    // others.
    int touching = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
      // Upright mostly, as characters stand, and some tipped over.
      const btQuaternion turn = i % 3 == 0 ? btQuaternion(angle(random), angle(random), angle(random))
                                           : btQuaternion(btVector3(0, 1, 0), angle(random));
      a.setWorldTransform(btTransform(turn, btVector3(coordinate(random), coordinate(random), coordinate(random))));
      // The second object is turned freely in all cases, so a box is met at its faces, edges and
      // corners.
      b.setWorldTransform(btTransform(btQuaternion(angle(random), angle(random), angle(random)),
                                      btVector3(coordinate(random), coordinate(random), coordinate(random))));
      const btScalar distance = bulletDistance(a, b);
      // Contacts this close to zero are skipped, as the sign could go either way: -0.001 is left
      // out, while -0.01 must count as touching and 0.01 as apart.
      if (std::abs(distance) < kBand) continue;
      const std::optional<bool> exact = exactOverlap(a, b);
      // Each pair in the table is one the exact test has to answer itself. The assert also ends
      // the test before an empty result is read below.
      ASSERT_TRUE(exact.has_value()) << pair.what;
      EXPECT_EQ(*exact, distance <= 0) << pair.what << ", case " << i << ": Bullet's distance " << distance;
      (*exact ? touching : apart) += 1;
    }
    // Both answers occur often enough to mean something.
    EXPECT_GT(touching, 100) << pair.what;
    EXPECT_GT(apart, 100) << pair.what;
  }
}

// An empty result is the signal to ask Bullet instead. Only that is checked here, not whether the
// shapes overlap.
TEST_F(ShapeOverlapTest, LeavesToBulletWhatItDoesNotModel) {
  // Bullet gives this the same shape type as an upright capsule, so the type alone does not tell
  // them apart; the axis has to be looked at.
  btCapsuleShapeX lyingCapsule{0.3f, 1.0f};
  btCylinderShape cylinder{btVector3(0.5f, 1.0f, 0.5f)};
  btCompoundShape boxAndCylinder;
  // The box comes first and could be handled by itself, but the cylinder after it must still make
  // the whole compound go to Bullet.
  boxAndCylinder.addChildShape(btTransform::getIdentity(), &smallBox);
  boxAndCylinder.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(1, 0, 0)), &cylinder);
  struct Case {
    btCollisionShape* a;
    btCollisionShape* b;
    const char* what;
  };
  const Case cases[] = {
      {&box, &smallBox, "two boxes"},
      {&capsule, &lyingCapsule, "a capsule along x"},
      {&sphere, &cylinder, "a cylinder"},
      {&capsule, &boxAndCylinder, "a compound holding a cylinder"},
  };
  for (const Case& c : cases) EXPECT_FALSE(exactOverlap(object(*c.a), object(*c.b)).has_value()) << c.what;
}

}  // namespace
}  // namespace engine
