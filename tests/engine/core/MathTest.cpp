// The engine's space: left-handed, y up, +z forward, degrees; Euler angles
// applied z, then x, then y.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Run.h"

using namespace engine;

namespace {

void expectNear(Vec3 got, Vec3 want, float eps = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(Space, EulerAnglesTurnTheAxesOurWay) {
  const float h = std::sqrt(0.5f);
  struct Case {
    Vec3 euler;
    Vec3 axis;
    Vec3 turned;
  };
  const std::vector<Case> cases = {
      {{0, 90, 0}, kForward, kRight},                                           // yaw right turns forward into +x
      {{0, -90, 0}, kForward, -kRight},    {{45, 0, 0}, kForward, {0, -h, h}},  // positive pitch looks down
      {{-90, 0, 0}, kForward, kUp},        {{0, 0, 90}, kRight, kUp},           // roll about the forward axis
      {{45, 90, 0}, kForward, {h, -h, 0}},                                      // pitch happens in the yawed frame
      {{0, 90, 90}, kRight, kUp},                                               // roll first, then yaw
      {{90, 0, 90}, kRight, {0, 0, 1}},                                         // roll, then pitch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
    expectNear(fromEuler(c.euler) * c.axis, c.turned);
  }
  // Plain glm agrees, and a rotation about +y by 90 degrees is yaw right.
  expectNear(glm::angleAxis(glm::radians(90.0f), kUp) * kForward, kRight);
  expectNear(angleAxis(90, kUp) * kForward, kRight);
}

TEST(Space, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  const std::vector<Case> cases = {
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 0, 0}, {0, 0, 0}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{0, 0, -45}, {0, 0, 315}},
      {{350, 10, 359}, {350, 10, 359}},
      {{30, 200, 100}, {30, 200, 100}},
      {{80, 45, 10}, {80, 45, 10}},
      {{-80, 300, 0}, {280, 300, 0}},
      {{120, 0, 0}, {60, 180, 180}},  // past straight down reads as the same pose
                                      // turned round
      {{90, 30, 0}, {90, 30, 0}},     // straight down: the yaw keeps all the turn
      {{270, 60, 0}, {270, 60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.in.x << " " << c.in.y << " " << c.in.z);
    Quat q = fromEuler(c.in);
    Vec3 e = toEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      float d = std::abs(deltaAngle(e[i], c.out[i]));
      EXPECT_LT(d, 0.01f) << "axis " << i << " read " << e[i];
    }
    EXPECT_LT(angleBetween(fromEuler(e), q), 0.01f);
  }
}

TEST(Space, EulerRoundTripKeepsTheRotationEverywhere) {
  // Including poses a hair from straight up or down.
  for (float x : {-89.99f, -89.9f, -60.0f, 0.0f, 33.0f, 89.9f, 89.99f, 90.0f})
    for (float y : {0.0f, 100.0f, 359.0f})
      for (float z : {0.0f, 45.0f, 250.0f}) {
        Quat q = fromEuler(x, y, z);
        EXPECT_LT(angleBetween(fromEuler(toEuler(q)), q), 0.05f) << x << " " << y << " " << z;
      }
}

TEST(Space, LookRotationPointsForwardAlongTheDirection) {
  struct Case {
    Vec3 forward;
    Vec3 euler;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1}, {0, 0, 0}},   {{1, 0, 0}, {0, 90, 0}},     {{0, 0, -1}, {0, 180, 0}},
      {{0, -1, 1}, {45, 0, 0}}, {{-1, 1, 0}, {315, 270, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << " " << c.forward.y << " " << c.forward.z);
    Quat q = lookRotation(c.forward);
    expectNear(q * kForward, glm::normalize(c.forward));
    EXPECT_LT(angleBetween(q, fromEuler(c.euler)), 0.01f);
  }
  // Straight up or down has no yaw to keep but is still a rotation that looks there.
  for (Vec3 f : {kUp, -kUp}) {
    Quat q = lookRotation(f);
    expectNear(q * kForward, f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  }
  // An up along the forward axis still gives a sound rotation.
  EXPECT_LT(angleBetween(lookRotation(kRight, kRight), fromEuler(0, 90, 0)), 0.01f);
  EXPECT_LT(angleBetween(lookRotation(kUp), fromEuler(270, 0, 0)), 0.01f);
  EXPECT_LT(angleBetween(lookRotation(-kUp), fromEuler(90, 0, 0)), 0.01f);
  EXPECT_EQ(lookRotation(Vec3(0)), Quat(1, 0, 0, 0));
}

TEST(Space, TransformsComposeParentFirst) {
  engine::Run w(PH_TEST_DATA, "");
  Object& parent = w.scene->createObject("Parent");
  Object& kid = w.scene->createObject("Kid", &parent);
  parent.transform().setLocalPosition({1, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalScale(Vec3(2));
  kid.transform().setLocalPosition({0, 0, 1});
  expectNear(kid.transform().position(), {3, 0, 0});
  expectNear(kid.transform().forward(), kRight);
  kid.transform().setPosition({1, 0, -4});
  expectNear(kid.transform().localPosition(), {2, 0, 0});
  kid.transform().setEulerAngles({0, 0, 0});
  expectNear(kid.transform().localEulerAngles(), {0, 270, 0}, 1e-3f);
  // Moving under a new parent keeps the world pose.
  Object& other = w.scene->createObject("Other");
  other.transform().setLocalPosition({0, 5, 0});
  kid.setParent(&other);
  expectNear(kid.transform().position(), {1, 0, -4});
  expectNear(kid.transform().localPosition(), {1, -5, -4});
}

// Writing what a transform holds keeps its world values and revision, and
// those of the transforms below it; any other value, even a zero of the
// other sign, is a change.
TEST(Space, WritingTheSameValueIsNoChange) {
  engine::Run w(PH_TEST_DATA, "");
  Object& top = w.scene->createObject("Top");
  Object& leaf = w.scene->createObject("Leaf", &top);
  top.transform().setLocalPosition({1, 0, 2});
  top.transform().setLocalEulerAngles({0, 90, 0});
  const unsigned topBefore = top.transform().revision(), leafBefore = leaf.transform().revision();
  top.transform().setLocalPosition({1, 0, 2});
  top.transform().setLocalEulerAngles({0, 90, 0});
  top.transform().setLocalScale(Vec3(1));
  EXPECT_EQ(top.transform().revision(), topBefore);
  EXPECT_EQ(leaf.transform().revision(), leafBefore);
  top.transform().setLocalPosition({1, -0.0f, 2});
  EXPECT_NE(leaf.transform().revision(), leafBefore);
  EXPECT_TRUE(std::signbit(top.transform().position().y));
  top.transform().setLocalScale({1, 2, 1});
  leaf.transform().setLocalPosition({0, 1, 0});
  expectNear(leaf.transform().position(), {1, 2, 2});
}

// The world matrix is translation, then rotation, then scale applied to a
// point, for any pose: turned and unevenly scaled, under a parent that is too.
TEST(Space, WorldMatrixIsTranslateRotateScale) {
  engine::Run w(PH_TEST_DATA, "");
  Object& parent = w.scene->createObject("Parent");
  Object& kid = w.scene->createObject("Kid", &parent);
  auto trs = [](Transform& t) {
    return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1), t.localScale());
  };
  parent.transform().setLocalPosition({1, -2, 3});
  parent.transform().setLocalEulerAngles({10, 200, -30});
  parent.transform().setLocalScale({2, 0.5f, -1});
  kid.transform().setLocalPosition({-4, 0.25f, 7});
  kid.transform().setLocalEulerAngles({-45, 33, 90});
  kid.transform().setLocalScale({3, 1, 0.1f});
  const Mat4 want = trs(parent.transform()) * trs(kid.transform());
  const Mat4 got = kid.transform().localToWorld();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(got[c][r], want[c][r]) << "column " << c << " row " << r;
}

// Kept world values (and the revision that names them) follow every change
// above: a grandparent's scale reaches the leaf, an untouched leaf keeps
// its revision.
TEST(Space, KeptWorldValuesFollowChangesAbove) {
  engine::Run w(PH_TEST_DATA, "");
  Object& top = w.scene->createObject("Top");
  Object& mid = w.scene->createObject("Mid", &top);
  Object& leaf = w.scene->createObject("Leaf", &mid);
  mid.transform().setLocalScale({1, 3, 1});
  leaf.transform().setLocalPosition({0, 1, 0});
  expectNear(leaf.transform().lossyScale(), {1, 3, 1});
  const unsigned before = leaf.transform().revision();
  EXPECT_EQ(leaf.transform().revision(), before);
  top.transform().setLocalScale(Vec3(2));
  EXPECT_NE(leaf.transform().revision(), before);
  expectNear(leaf.transform().lossyScale(), {2, 6, 2});
  expectNear(leaf.transform().position(), {0, 6, 0});
  const unsigned moved = leaf.transform().revision();
  leaf.setParent(&top);
  EXPECT_NE(leaf.transform().revision(), moved);
  expectNear(leaf.transform().lossyScale(), {2, 2, 2});
}

TEST(Angles, DeltaWrapAndLerp) {
  struct Case {
    float a, b, delta;
  };
  for (const Case& c : std::vector<Case>{{0, 190, -170},
                                         {10, 350, -20},
                                         {350, 10, 20},
                                         {0, 180, 180},
                                         {0, -180, 180},
                                         {720, 5, 5},
                                         {-90, 90, 180},
                                         {30, 30, 0}}) {
    EXPECT_NEAR(deltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
  }
  struct Wrap {
    float in, out;
  };
  for (const Wrap& c : std::vector<Wrap>{{0, 0}, {360, 0}, {-1, 359}, {725, 5}, {-720, 0}, {-1e-6f, 0}}) {
    float got = wrapAngle(c.in);
    EXPECT_NEAR(got, c.out, 1e-3f) << c.in;
    EXPECT_LT(got, 360.0f) << c.in;
  }
  EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(lerpAngle(10, 350, 0.25f), 5, 1e-4f);
  EXPECT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(moveTowards(0.0f, 1.0f, 0.25f), 0.25f);
  EXPECT_EQ(moveTowards(0.9f, 1.0f, 0.25f), 1.0f);
  expectNear(moveTowards(Vec3(0), Vec3(3, 4, 0), 1), {0.6f, 0.8f, 0});
}

TEST(Angles, SlerpAndRotateTowardsTakeTheShortWay) {
  Quat a = fromEuler(0, 350, 0), b = fromEuler(0, 10, 0);
  EXPECT_LT(angleBetween(slerp(a, b, 0.5f), fromEuler(0, 0, 0)), 0.01f);
  EXPECT_LT(angleBetween(slerp(a, b, 0.25f), fromEuler(0, 355, 0)), 0.01f);
  EXPECT_LT(angleBetween(slerp(a, b, 3.0f), b), 0.01f);  // t is clamped
  EXPECT_LT(angleBetween(slerp(a, b, -1.0f), a), 0.01f);
  EXPECT_NEAR(angleBetween(a, b), 20.0f, 0.01f);
  Quat step = rotateTowards(a, b, 5);
  EXPECT_NEAR(angleBetween(a, step), 5.0f, 0.01f);
  EXPECT_NEAR(angleBetween(step, b), 15.0f, 0.01f);
  EXPECT_EQ(rotateTowards(a, b, 30), b);
  EXPECT_NEAR(angleBetween(kForward, kRight), 90.0f, 1e-4f);
}

TEST(SmoothDamp, ConvergesWithoutOvershoot) {
  struct Case {
    float from, to, smoothTime, dt, velocity;
  };
  const std::vector<Case> cases = {
      {0, 10, 0.3f, 1 / 60.0f, 0}, {10, -5, 0.1f, 1 / 30.0f, 0}, {0, 1, 0.5f, 1 / 60.0f, 20},
      {0, 1, 0.2f, 1 / 60.0f, -5}, {0, 1, 0.05f, 1 / 3.0f, 0},   {-3, -3.5f, 1.0f, 0.02f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " velocity " << c.velocity);
    float x = c.from, v = c.velocity;
    float side = c.to > c.from ? 1.0f : -1.0f;
    for (int i = 0; i < 2000; ++i) {
      x = smoothDamp(x, c.to, v, c.smoothTime, c.dt);
      ASSERT_LE((x - c.to) * side, 1e-6f) << "overshot at step " << i << ": " << x;
    }
    EXPECT_NEAR(x, c.to, 1e-4f);
    EXPECT_NEAR(v, 0.0f, 1e-3f);
  }
  // The speed limit holds while far away.
  float x = 0, v = 0;
  for (int i = 0; i < 30; ++i) {
    float before = x;
    x = smoothDamp(x, 100, v, 0.5f, 0.02f, 2.0f);
    EXPECT_LE(x - before, 2.0f * 0.02f + 1e-5f);
  }
  Vec3 p(0), pv(0);
  for (int i = 0; i < 600; ++i) p = smoothDamp(p, Vec3(1, -2, 3), pv, 0.2f, 1 / 60.0f);
  expectNear(p, {1, -2, 3}, 1e-4f);
}

TEST(SmoothDamp, AngleGoesTheShortWayRound) {
  float a = 350, v = 0;
  for (int i = 0; i < 600; ++i) {
    a = smoothDampAngle(a, 10, v, 0.2f, 1 / 60.0f);
    ASSERT_GE(a, 350.0f - 1e-3f);
    ASSERT_LE(a, 370.0f + 1e-3f);
  }
  EXPECT_NEAR(wrapAngle(a), 10.0f, 1e-3f);
}

}  // namespace
