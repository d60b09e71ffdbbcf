// A door leaf turned by its animation clip moves its collider: a ray that
// passed the closed door is blocked where the open leaf now stands.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/Run.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Crosses the doorway beside the hinge, where only the open leaf stands.
std::optional<engine::RaycastHit> probe(engine::Scene& s) {
  return s.service<engine::Physics>().raycast({-2, 1, -0.5f}, {1, 0, 0}, 10);
}

TEST(DoorLeaf, OpenedByItsClipBlocksTheRay) {
  engine::Run w(PH_TEST_DATA "/engine/data", "");
  w.log.setEcho(false);
  engine::registerEngineTypes(w.types);
  engine::installEngineServices(*w.scene);
  w.scene->loadNow(0);
  for (int i = 0; i < 90; ++i) w.scene->frame(kFrame);
  EXPECT_FALSE(probe(*w.scene)) << "the closed door, its controller disabled, stands still";

  w.scene->get("Door").get<engine::Animator>().setEnabled(true);
  for (int i = 0; i < 90; ++i) w.scene->frame(kFrame);
  auto hit = probe(*w.scene);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Leaf");
  EXPECT_NEAR(hit->distance, 1.95f, 0.02f);
  EXPECT_TRUE(w.log.errors().empty());
}

}  // namespace
