// The clearance proof may only pass over a box that Bullet's own contact
// test would find no overlap with.
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/bullet/CapsuleClearance.h"

namespace engine {
namespace {

constexpr btScalar kClearance = kSureClearance;

struct Deepest : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    deepest = std::max(deepest, -point.getDistance());
    return 0;
  }
  btScalar deepest = 0;
};

class CapsuleClearanceTest : public ::testing::Test {
 protected:
  // How deep Bullet finds the capsule in the box.
  btScalar depth(const btTransform& capsulePose, const btTransform& boxPose) {
    probe.setWorldTransform(capsulePose);
    box.setWorldTransform(boxPose);
    Deepest deepest;
    world.contactPairTest(&probe, &box, deepest);
    return deepest.deepest;
  }

  // Bullet's sweep of the capsule against the box, which must not hit
  // where the proof says the capsule keeps clear; counts both outcomes.
  void sweep(const btVector3& from, const btVector3& motion, int i) {
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + motion);
    btCollisionWorld::ClosestConvexResultCallback result(from, from + motion);
    btCollisionWorld::objectQuerySingle(&capsule, start, end, &box, box.getCollisionShape(), box.getWorldTransform(),
                                        result, 0);
    if (clearOfBox(capsule, start, motion, box, kClearance)) {
      ++clear;
      EXPECT_FALSE(result.hasHit()) << "case " << i;
    } else if (result.hasHit()) {
      ++hit;
    }
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  btCapsuleShape capsule{0.35f, 1.1f};
  btBoxShape boxShape{btVector3(1.0f, 0.25f, 2.0f)};
  btCollisionObject probe;
  btCollisionObject box;
  int clear = 0, hit = 0;

  void SetUp() override {
    probe.setCollisionShape(&capsule);
    box.setCollisionShape(&boxShape);
  }
};

TEST_F(CapsuleClearanceTest, PassesOverOnlyBoxesBulletFindsNoOverlapWith) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-2.5f, 2.5f);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  std::uniform_real_distribution<float> gap(-0.005f, 0.01f);
  int overlapping = 0;
  for (int i = 0; i < 4000; ++i) {
    // Upright capsules mostly, as characters are, and some tipped over.
    const btQuaternion tilt = i % 4 == 0 ? btQuaternion(angle(random), angle(random), angle(random))
                                         : btQuaternion(btVector3(0, 1, 0), angle(random));
    btVector3 centre(coordinate(random), coordinate(random), coordinate(random));
    // Every other capsule stands within a centimetre of the box's top,
    // where the clearance decides.
    if (i % 2 == 1) centre.setY(0.25f + 0.9f + gap(random));
    const btTransform capsulePose(i % 2 == 1 ? btQuaternion::getIdentity() : tilt, centre);
    const btTransform boxPose(btQuaternion(btVector3(0, 1, 0), angle(random)), btVector3(0, 0, 0));
    const btScalar found = depth(capsulePose, boxPose);
    if (clearOfBox(capsule, capsulePose, btVector3(0, 0, 0), box, kClearance)) {
      ++clear;
      EXPECT_LE(found, 0) << "case " << i;
    } else if (found > 0) {
      ++overlapping;
    }
  }
  // Both sides of the proof were exercised.
  EXPECT_GT(clear, 1000);
  EXPECT_GT(overlapping, 500);
}

TEST_F(CapsuleClearanceTest, PassesOverOnlyBoxesBulletsSweepDoesNotHit) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-2.5f, 2.5f);
  std::uniform_real_distribution<float> step(-0.6f, 0.6f);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  std::uniform_real_distribution<float> gap(-0.005f, 0.01f);
  box.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(0, 0, 0)));
  for (int i = 0; i < 4000; ++i) {
    btVector3 from(coordinate(random), coordinate(random), coordinate(random));
    btVector3 motion(step(random), step(random), step(random));
    // Every other sweep walks level just above the box's top, as a
    // character walks over a floor.
    if (i % 2 == 1) {
      from.setY(0.25f + 0.9f + gap(random));
      motion.setY(0);
    }
    sweep(from, motion, i);
  }
  EXPECT_GT(clear, 1000);
  EXPECT_GT(hit, 300);
}

TEST_F(CapsuleClearanceTest, NoProofCloseToTheBoxOrForOtherShapes) {
  box.setWorldTransform(btTransform::getIdentity());
  struct Case {
    const char* what;
    btVector3 centre;
    bool clear;
  };
  // The box's top is at y = 0.25, the capsule's bottom 0.9 below its centre.
  const Case cases[] = {
      {"standing a skin width above the top", {0, 0.25f + 0.9f + 0.02f, 0}, true},
      {"standing a millimetre above the top", {0, 0.25f + 0.9f + 0.001f, 0}, false},
      {"sunk into the top", {0, 0.25f + 0.9f - 0.01f, 0}, false},
      {"beside the box past its corner", {1.0f + 0.35f + 0.01f, 0, 2.0f + 0.35f + 0.01f}, true},
      {"through the middle", {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const btTransform pose(btQuaternion::getIdentity(), c.centre);
    EXPECT_EQ(clearOfBox(capsule, pose, btVector3(0, 0, 0), box, kClearance), c.clear) << c.what;
  }
  // Clear where it starts, but swept down into the box.
  const btTransform above(btQuaternion::getIdentity(), btVector3(0, 0.25f + 0.9f + 0.1f, 0));
  EXPECT_TRUE(clearOfBox(capsule, above, btVector3(0.5f, 0, 0), box, kClearance));
  EXPECT_FALSE(clearOfBox(capsule, above, btVector3(0, -0.2f, 0), box, kClearance));
  btSphereShape ball(0.5f);
  box.setCollisionShape(&ball);
  EXPECT_FALSE(clearOfBox(capsule, btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)), btVector3(0, 0, 0),
                          box, kClearance))
      << "a sphere far away: only boxes are proven clear";
}

// Walking diagonally past a box's corner, the sweep's own box overlaps the
// box on every axis; the gap lies across the sweep.
TEST_F(CapsuleClearanceTest, ProvesClearOfASweepPastACorner) {
  box.setWorldTransform(btTransform::getIdentity());
  struct Case {
    const char* what;
    btVector3 from, to;
    bool clear;
  };
  // The corner at x = 1, z = 2; the capsule's radius is 0.35.
  const Case cases[] = {
      {"half a metre past the corner", {0.6f, 0, 3.1f}, {2.0f, 0, 1.7f}, true},
      {"a fifth of a metre past the corner", {0.5f, 0, 2.8f}, {1.8f, 0, 1.5f}, false},
  };
  for (const Case& c : cases) {
    const btTransform start(btQuaternion::getIdentity(), c.from);
    const btTransform end(btQuaternion::getIdentity(), c.to);
    btCollisionWorld::ClosestConvexResultCallback result(c.from, c.to);
    btCollisionWorld::objectQuerySingle(&capsule, start, end, &box, &boxShape, box.getWorldTransform(), result, 0);
    EXPECT_EQ(result.hasHit(), !c.clear) << c.what;
    EXPECT_EQ(clearOfBox(capsule, start, c.to - c.from, box, kClearance), c.clear) << c.what;
  }
}

// A box collider set off from its object's origin is a compound holding
// that box alone: the proof takes the box where the compound puts it.
TEST_F(CapsuleClearanceTest, ProvesClearOfAOneBoxCompoundWhereItsBoxStands) {
  const btVector3 lift(0.3f, 1.0f, -0.2f);
  btCompoundShape offset;
  offset.addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), lift), &boxShape);
  box.setCollisionShape(&offset);
  box.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(1, 0, 0)));
  std::mt19937 random(13);
  std::uniform_real_distribution<float> coordinate(-2.5f, 3.5f);
  std::uniform_real_distribution<float> step(-0.6f, 0.6f);
  for (int i = 0; i < 3000; ++i) {
    const btVector3 from(coordinate(random), coordinate(random), coordinate(random));
    sweep(from, btVector3(step(random), step(random), step(random)), i);
  }
  EXPECT_GT(clear, 1000);
  EXPECT_GT(hit, 200);

  // Where the object's origin is, the box is not: a capsule there, far
  // from the lifted box, is clear; one inside the lifted box is not.
  const btVector3 boxCentre = box.getWorldTransform() * lift;
  const btTransform atOrigin(btQuaternion::getIdentity(), btVector3(1, -1.5f, 0));
  EXPECT_TRUE(clearOfBox(capsule, atOrigin, btVector3(0, 0, 0), box, kClearance));
  const btTransform inBox(btQuaternion::getIdentity(), boxCentre);
  EXPECT_FALSE(clearOfBox(capsule, inBox, btVector3(0, 0, 0), box, kClearance));
}

TEST_F(CapsuleClearanceTest, NoProofForCompoundsOfMoreThanOneBox) {
  btSphereShape ball(0.5f);
  btCompoundShape twoBoxes;
  twoBoxes.addChildShape(btTransform::getIdentity(), &boxShape);
  twoBoxes.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 4, 0)), &boxShape);
  btCompoundShape oneBall;
  oneBall.addChildShape(btTransform::getIdentity(), &ball);
  // Far from the first box and its ball, but the second box is right there.
  const btTransform nearSecond(btQuaternion::getIdentity(), btVector3(0, 4, 0));
  for (btCompoundShape* shape : {&twoBoxes, &oneBall}) {
    box.setCollisionShape(shape);
    box.setWorldTransform(btTransform::getIdentity());
    EXPECT_FALSE(clearOfBox(capsule, nearSecond, btVector3(0, 0, 0), box, kClearance));
  }
}

}  // namespace
}  // namespace engine
