/*
 * Checks the component side of physics: colliders, rigidbodies and character controllers on scene
 * objects, seen through the queries of physics(). Code writes to a transform or a component field,
 * and the body behind it takes the change up at the next step or at syncTransforms, so the tests
 * write, call steps and then cast a ray. In the other direction, a dynamic Rigidbody writes its
 * simulated pose back to its object's transform. Expected distances run to the near face of a box,
 * whose size is 1 unless a test sets it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {
namespace {

constexpr Vec3 kForward{0, 0, 1};

Quat yaw(float degrees) { return angleAxis(degrees, kUp); }

using Colliders = PhysicsScene;

TEST_F(Colliders, ADoorLeafFollowsItsHinge) {
  // The positions given to make are in world space even with a parent: the leaf's centre is at z =
  // 3, not 6, which gives the hit at 3 - 0.05 = 2.95.
  Object& hinge = make("Hinge", {0, 1, 3});
  Object& leaf = make("Leaf", {0.6f, 1, 3}, &hinge);
  auto& box = leaf.addComponent<BoxCollider>();
  box.size = {1.2f, 2, 0.1f};
  const Vec3 eye{0.3f, 1, 0};
  steps(1);
  auto hit = physics().raycast(eye, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);
  EXPECT_EQ(&hit->object(), &leaf);
  EXPECT_NEAR(hit->distance, 2.95f, 1e-3f);

  // Swung open, the leaf stands along the corridor, clear of the ray.
  hinge.transform().setRotation(yaw(90));
  steps(1);
  // Only the hinge was turned. That swings the leaf's centre from x = 0.6 to x = 0 and leaves it
  // 0.05 wide to either side, so the ray at x = 0.3 misses.
  EXPECT_FALSE(physics().raycast(eye, kForward));

  hinge.transform().setRotation(yaw(0));
  physics().syncTransforms();
  EXPECT_TRUE(physics().raycast(eye, kForward)) << "syncTransforms takes the pose at once";
}

TEST_F(Colliders, ScaleAndFieldsReshapeTheBody) {
  Object& post = make("Post", {0, 0, 5});
  auto& box = post.addComponent<BoxCollider>();
  steps(1);
  EXPECT_NEAR(physics().raycast({0, 0, 0}, kForward)->distance, 4.5f, 1e-3f);
  post.transform().setLocalScale({4, 4, 4});
  steps(1);
  EXPECT_NEAR(physics().raycast({0, 0, 0}, kForward)->distance, 3.0f, 1e-3f);
  // The centre is in local units and scales with the object: 0.25 * 4 = 1 moves the box to z = 6,
  // and its half size of 2 puts the face at 4.
  box.center = {0, 0, 0.25f};
  steps(1);
  EXPECT_NEAR(physics().raycast({0, 0, 0}, kForward)->distance, 4.0f, 1e-3f);
  post.setLayer(kIgnoreRaycastLayer);
  steps(1);
  EXPECT_FALSE(physics().raycast({0, 0, 0}, kForward));
}

// The walker moves at every step, so every step's sync runs; the post's
// body must still take up each change code makes to it between steps.
TEST_F(Colliders, AStillColliderTakesUpEveryChangeWhileOthersMove) {
  struct Case {
    const char* change;
    std::function<void(Object& stand, Object& post, BoxCollider& box)> make;
    float distance;  // of the ray's hit; negative for no hit
  };
  const Case cases[] = {
      {"its parent moved",
       [](Object& stand, Object&, BoxCollider&) {
         stand.transform().setPosition({0, 0, 7});
       },
       6.5f},
      {"it moved",
       [](Object&, Object& post, BoxCollider&) {
         post.transform().setPosition({0, 0, 3});
       },
       2.5f},
      {"its size written",
       [](Object&, Object&, BoxCollider& box) {
         box.size = {3, 3, 3};
       },
       3.5f},
      {"its centre written",
       [](Object&, Object&, BoxCollider& box) {
         box.center = {0, 0, 1};
       },
       5.5f},
      {"its layer changed", [](Object&, Object& post, BoxCollider&) { post.setLayer(kIgnoreRaycastLayer); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Object& stand = make("Stand", {0, 0, 5});
    Object& post = make("Post", {0, 0, 5}, &stand);
    auto& box = post.addComponent<BoxCollider>();
    Object& walker = make("Walker", {10, 0, 0});
    auto& controller = walker.addComponent<CharacterController>();
    // Three steps in which the walker moves and the post does not, so the post's body is settled
    // and unchanged when the change comes.
    for (int i = 0; i < 3; ++i) {
      controller.move({0, 0, 0.1f});
      steps(1);
    }
    ASSERT_NEAR(physics().raycast({0, 0, 0}, kForward)->distance, 4.5f, 1e-3f);
    c.make(stand, post, box);
    controller.move({0, 0, 0.1f});
    steps(1);
    const auto hit = physics().raycast({0, 0, 0}, kForward);
    if (c.distance < 0) {
      EXPECT_FALSE(hit);
    } else {
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
    // The cases share one scene. Destroying the stand has to take its child post along, or a post
    // left at z = 3 would stop the next case's ray at 2.5 instead of 4.5.
    scene.destroy(stand);
    scene.destroy(walker);
    steps(1);
  }
}

TEST_F(Colliders, ARigidbodyFallsAndMovesItsObject) {
  floor();
  Object& crate = make("Crate", {0, 3, 0});
  crate.transform().setRotation(yaw(30));
  crate.addComponent<BoxCollider>();
  auto& body = crate.addComponent<Rigidbody>();
  // Without this the landing could tip the crate, and the yaw of 30 would not be certain to last.
  body.freezeRotation = true;
  steps(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.transform().eulerAngles().y, 30.0f, 0.1f);

  // Written while the body is dynamic: the step must take this pose over, not overwrite it with
  // the simulated one. One step of falling costs less than 0.1.
  crate.transform().setPosition({5, 3, 0});
  steps(1);
  EXPECT_NEAR(crate.transform().position().x, 5.0f, 1e-3f) << "moved by code, it jumps there";
  EXPECT_GT(crate.transform().position().y, 2.9f);

  body.isKinematic = true;
  steps(20);
  EXPECT_GT(crate.transform().position().y, 2.9f) << "kinematic, it stays where code put it";
}

TEST_F(Colliders, AMeshColliderAddedInCodeTakesTheRenderersMesh) {
  floor();
  Object& dress = make("Dress", {0, 2, 0});
  // The renderer and its mesh come first, because the collider picks up the name as it is added;
  // the check below runs before any step.
  dress.addComponent<MeshRenderer>().mesh = "capsule";
  auto& mesh = dress.addComponent<MeshCollider>();
  EXPECT_EQ(mesh.mesh.get(), "capsule");
  mesh.convex = true;
  dress.addComponent<Rigidbody>().freezeRotation = true;
  steps(100);
  EXPECT_NEAR(dress.transform().position().y, 1.0f, 0.02f) << "a capsule 2 high rests on its end";
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(Colliders, ChildCollidersMoveWithTheirRigidbodyAndNeverPushIt) {
  floor();
  Object& cart = make("Cart", {0, 2, 0});
  cart.addComponent<BoxCollider>();
  cart.addComponent<Rigidbody>();
  // A bumper that overlaps the cart's own box.
  Object& bumper = make("Bumper", {0, 2, 0.4f}, &cart);
  bumper.addComponent<SphereCollider>().radius = 0.3f;
  steps(100);
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.02f);
  // The bumper spans z = 0.1 to 0.7 and the cart's box ends at 0.5. If the two collided, the
  // overlap would shove the cart along z.
  EXPECT_NEAR(cart.transform().position().z, 0.0f, 0.01f);
  physics().syncTransforms();
  // Coming from z = 3, the ray meets the bumper at 0.7 before the cart's own face at 0.5, provided
  // the bumper is at the cart's height.
  const auto hit = physics().raycast({0, 0.5f, 3}, -kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->object(), &bumper) << "the bumper came down with the cart";
}

TEST_F(Colliders, IgnoredCollidersPassThroughEachOther) {
  Object& ground = floor();
  Object& crate = make("Crate", {0, 1, 0});
  auto& box = crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  physics().ignoreCollision(box, *ground.getComponent<BoxCollider>());
  steps(60);
  EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST_F(Colliders, QueriesNameTheColliderTheyMeet) {
  Object& near = make("Near", {0, 0, 3});
  auto& nearBox = near.addComponent<BoxCollider>();
  Object& far = make("Far", {0, 0, 6});
  far.addComponent<SphereCollider>();
  steps(1);
  std::vector<std::string> names;
  // Names are sorted before comparing, so the test does not depend on the order of raycastAll.
  for (const RaycastHit& hit : physics().raycastAll({0, 0, 0}, kForward)) names.push_back(hit.object().name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>({"Far", "Near"}));
  const auto ball = physics().sphereCast({0, 0, 0}, 0.2f, kForward);
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->collider, &nearBox);
  // The distance is the way of the sphere's centre: the face at 2.5 less the radius 0.2.
  EXPECT_NEAR(ball->distance, 2.3f, 5e-3f);
  EXPECT_EQ(physics().linecast({0, 0, 0}, {0, 0, 10})->collider, &nearBox);
  EXPECT_THROW(physics().sphereCast({0, 0, 0}, -1, kForward), ContentError);
}

TEST_F(Colliders, ACharacterControllerWalksUntilAWallStopsIt) {
  floor();
  make("Wall", {0, 1, 3}).addComponent<BoxCollider>().size = {4, 2, 0.2f};
  Object& walker = make("Walker", {0, 0, 0});
  auto& controller = walker.addComponent<CharacterController>();
  controller.center = {0, 1, 0};
  MoveResult last;
  for (int i = 0; i < 60; ++i) {
    // The controller is given its own downward part, which keeps it on the floor. Forward, 60 *
    // 0.1 = 6 is far more than the 2.9 to the wall's face.
    last = controller.move({0, -0.1f, 0.1f});
    steps(1);
  }
  EXPECT_TRUE(controller.isGrounded());
  EXPECT_TRUE(last.hitWall);
  EXPECT_NEAR(walker.transform().position().z, 2.9f - 0.5f - controller.skinWidth, 0.01f);
  EXPECT_NEAR(walker.transform().position().y, controller.skinWidth, 0.01f);

  walker.transform().setPosition({0, 0, -5});
  // No step runs between the teleport and this move, so the move itself has to read the new
  // transform.
  controller.move({0, 0, 0.1f});
  EXPECT_NEAR(walker.transform().position().z, -4.9f, 1e-3f) << "a teleport is where the next move starts";
}

TEST_F(Colliders, AControllerPutUnderAMovingBodyPassesItsColliders) {
  Object& cart = make("Cart", {0, 1, 3});
  cart.addComponent<BoxCollider>();
  cart.addComponent<Rigidbody>().isKinematic = true;
  Object& walker = make("Walker", {0, 0, 0});
  auto& controller = walker.addComponent<CharacterController>();
  controller.center = {0, 1, 0};
  // This step gives the walker a body of its own, which the new parent must then replace.
  steps(1);
  walker.setParent(&cart);
  // Walking before the next step must not hide the change of parent.
  controller.move({0, 0, 0.01f});
  steps(1);
  // The cart's box spans z = 2.5 to 3.5. Blocked, the walker would stop before z = 2; passing
  // through, it covers 30 * 0.2 = 6.
  for (int i = 0; i < 30; ++i) {
    controller.move({0, 0, 0.2f});
    steps(1);
  }
  EXPECT_GT(walker.transform().position().z, 4.0f) << "one body's colliders never block each other";
}

TEST_F(Colliders, AnUnsoundColliderIsReportedOnceAndLeftOut) {
  Object& post = make("Post", {0, 0, 3});
  auto& box = post.addComponent<BoxCollider>();
  box.size = {1, -1, 1};
  steps(5);
  // Five steps met the same bad size but log one error. The other colliders' work goes on, and a
  // corrected size brings the box back at the next step.
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_NE(w.log.errors()[0].find("size must not be negative"), std::string::npos) << w.log.errors()[0];
  EXPECT_NE(w.log.errors()[0].find("Post"), std::string::npos);
  EXPECT_FALSE(physics().raycast({0, 0, 0}, kForward));
  box.size = {1, 1, 1};
  steps(1);
  EXPECT_TRUE(physics().raycast({0, 0, 0}, kForward));
}

}  // namespace
}  // namespace engine::test
