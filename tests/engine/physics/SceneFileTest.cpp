/*
 * Loads scenes from test data and checks the physics built from them by rays, settled poses and a
 * walked controller. One test measures scene 0, another loads it twice around a kept object to see
 * that bodies are swapped and not piled up, and a parameterised test loads broken scenes and reads
 * the error text. The fixture registers the component types before a test body runs, which the
 * loads depend on.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {
namespace {

constexpr Vec3 kForward{0, 0, 1};

using SceneFile = PhysicsScene;

TEST_F(SceneFile, BuildsCollidersFromTheirFields) {
  scene.loadNow(0);
  // 150 steps of 0.02 s give the crate three simulated seconds to settle before its height is
  // read.
  steps(150);
  // The pane on "Ignore Raycast" stands before the wall.
  auto hit = physics().raycast({0, 1, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Wall");
  EXPECT_NEAR(hit->distance, 5.9f, 1e-3f);
  EXPECT_EQ(physics().raycast({0, 1, 0}, kForward, 10, Physics::kAllLayers)->object().name(), "Glass");

  // The ray starts at z -5 and meets the zone after 3.5, so at z -1.5: the query reports a trigger
  // too.
  auto zone = physics().raycast({4, 1, -5}, kForward);
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->object().name(), "Zone");
  EXPECT_NEAR(zone->distance, 3.5f, 1e-3f);

  Object& crate = scene.get("Crate");
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.transform().eulerAngles().y, 45.0f, 0.1f);

  // The ramp's file mesh rises from y 0 at z -5 to y 1 at z -3.
  auto ramp = physics().raycast({-4, 5, -4}, {0, -1, 0});
  ASSERT_TRUE(ramp);
  EXPECT_EQ(ramp->object().name(), "Ramp");
  EXPECT_NEAR(ramp->point.y, 0.5f, 1e-3f);
  EXPECT_FALSE(physics().raycast({-4, -1, -4}, {0, 1, 0}, 2)) << "its back faces are not hit";

  auto pillar = physics().raycast({4, 1, 1}, kForward);
  ASSERT_TRUE(pillar);
  EXPECT_EQ(pillar->object().name(), "Pillar");
  // A hull is met a margin of 1 cm before its points.
  EXPECT_NEAR(pillar->distance, 2.49f, 5e-3f);

  auto& walker = scene.get("Walker").get<CharacterController>();
  EXPECT_FLOAT_EQ(walker.radius, 0.4f);
  // Forty moves ask for 4 units forward in all; the walker has to stop earlier, held off the face
  // at z 2.9 by its radius and skin.
  for (int i = 0; i < 40; ++i) walker.move({0, -0.1f, 0.1f});
  EXPECT_NEAR(scene.get("Walker").transform().position().z, 2.9f - 0.4f - walker.skinWidth, 0.01f)
      << "layer 2 still collides; it only hides from queries";
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(SceneFile, ALoadReplacesTheBodiesQuietly) {
  scene.loadNow(0);
  Object& keeper = scene.createObject("Keeper");
  scene.keepAcrossLoads(keeper);
  keeper.transform().setPosition({4, 1, 0});
  // The keeper has no Rigidbody, so the mover mark is what makes its overlap count.
  physics().setMover(keeper, true);
  keeper.addComponent<SphereCollider>();
  auto& log = keeper.addComponent<Recorder>();
  steps(2);
  ASSERT_EQ(log.heard, std::vector<std::string>{"enter Zone"});

  scene.loadNow(0);
  steps(2);
  // Bodies left over from the first load would double this count to four.
  EXPECT_EQ(physics().raycastAll({0, 1, 0}, kForward, 10, Physics::kAllLayers).size(), 2u)
      << "the glass and the wall, once each";
  EXPECT_EQ(log.heard, std::vector<std::string>({"enter Zone", "enter Zone"}))
      << "the old zone went without a word; the new one is met";
  EXPECT_TRUE(w.log.errors().empty());
}

struct BadCase {
  const char* name;
  // Passed to loadNow; it must pick the scene whose file is called name, as the test builds the
  // expected path from name.
  int index;
  const char* message;
};

class SceneFileErrors : public PhysicsScene, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, AreLoadErrorsNamingFileAndPlace) {
  try {
    scene.loadNow(GetParam().index);
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(std::string("scenes/") + GetParam().name + ".json /objects/0/components"), std::string::npos)
        << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SceneFileErrors,
                         ::testing::Values(BadCase{"negative-size", 1, "BoxCollider: size must not be negative"},
                                           BadCase{"mesh-missing", 2, "MeshCollider: has no mesh"},
                                           BadCase{"mesh-broken", 3,
                                                   "meshes/broken.json /indices/2: wants a vertex index below 3"},
                                           BadCase{"negative-mass", 4, "Rigidbody: mass must be positive"}),
                         [](const auto& info) {
                           // GoogleTest does not accept hyphens in parameter names, so
                           // "negative-size" becomes "negativesize".
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace engine::test
