/*
 * Measures the distance along the ground between a walker and its goal, height left out, four
 * seconds after the start and again six seconds after the goal was moved.
 */
#include <glm/glm.hpp>

#include "TeacherWorld.h"

namespace {

using engine::Vec3;

class DestinationTest : public TeacherWorld {
 protected:
  float gap() {
    Vec3 a = obj("Walker").transform().position(), b = obj("WalkerGoal").transform().position();
    return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z));
  }
};

// The stand-alone walker follows its goal wherever the goal goes.
TEST_F(DestinationTest, TheWalkerWalksToItsGoalAndFollowsItWhenItMoves) {
  enter(1);
  run(4);
  EXPECT_LT(gap(), 0.1f);
  obj("WalkerGoal").transform().setPosition({-6, 0, 6});
  run(6);
  EXPECT_LT(gap(), 0.1f);
  EXPECT_TRUE(w.log.errors().empty());
}

}  // namespace
