// The memo must hand a collector exactly what Bullet's own ray or sweep would,
// whether it answers from what it kept or has to ask Bullet again.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/physics/bullet/CastMemo.h"

namespace engine {
namespace {

// Every result a collector is handed, in order; it keeps the closest, as
// ours do.
struct Reports : btCollisionWorld::ConvexResultCallback {
  // Bullet's result and its shape info live only for the length of the callback, so the fields are
  // copied out here instead of keeping pointers to them.
  struct Report {
    const btCollisionObject* object;
    bool hasShapeInfo;
    int shapePart, triangleIndex;
    btVector3 normal, point;
    btScalar fraction;
    bool worldSpace;
  };
  // A value below 1 plays a collector that already holds a hit: with 0.5, anything past the middle
  // of the cast must not be reported.
  explicit Reports(btScalar closest) { m_closestHitFraction = closest; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldSpace) override {
    // Bullet may pass no shape info. The indices are then stored as 0, and hasShapeInfo tells that
    // apart from a real part 0 or triangle 0.
    const btCollisionWorld::LocalShapeInfo* info = r.m_localShapeInfo;
    list.push_back({r.m_hitCollisionObject, info != nullptr, info ? info->m_shapePart : 0,
                    info ? info->m_triangleIndex : 0, r.m_hitNormalLocal, r.m_hitPointLocal, r.m_hitFraction,
                    worldSpace});
    // Narrowing the limit here is what makes later results depend on earlier ones, so the order of
    // the reports matters as well as their content.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  std::vector<Report> list;
};

// The same for rays.
struct RayReports : btCollisionWorld::RayResultCallback {
  explicit RayReports(btScalar closest) { m_closestHitFraction = closest; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldSpace) override {
    const btCollisionWorld::LocalShapeInfo* info = r.m_localShapeInfo;
    // A ray result carries no hit point. A zero vector fills the field, so rays can share Report
    // and expectSame with sweeps.
    list.push_back({r.m_collisionObject, info != nullptr, info ? info->m_shapePart : 0,
                    info ? info->m_triangleIndex : 0, r.m_hitNormalLocal, btVector3(0, 0, 0), r.m_hitFraction,
                    worldSpace});
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  std::vector<Reports::Report> list;
};

// Compares the two lists entry by entry and without a tolerance, since a remembered answer has to
// equal Bullet's exactly. The sizes are asserted first because the loop indexes the memo's list by
// the length of Bullet's; the assert leaves only this function, not the calling test.
template <class A, class B> void expectSame(const A& bullet, const B& memo, int i) {
  ASSERT_EQ(bullet.list.size(), memo.list.size()) << "case " << i;
  EXPECT_EQ(bullet.m_closestHitFraction, memo.m_closestHitFraction) << "case " << i;
  for (std::size_t k = 0; k < bullet.list.size(); ++k) {
    const auto& a = bullet.list[k];
    const auto& b = memo.list[k];
    EXPECT_EQ(a.object, b.object) << "case " << i;
    EXPECT_EQ(a.hasShapeInfo, b.hasShapeInfo) << "case " << i;
    EXPECT_EQ(a.shapePart, b.shapePart) << "case " << i;
    EXPECT_EQ(a.triangleIndex, b.triangleIndex) << "case " << i;
    EXPECT_EQ(a.normal, b.normal) << "case " << i;
    EXPECT_EQ(a.point, b.point) << "case " << i;
    EXPECT_EQ(a.fraction, b.fraction) << "case " << i;
    EXPECT_EQ(a.worldSpace, b.worldSpace) << "case " << i;
  }
}

// GoogleTest builds a new fixture for each test, so each one starts with its own memo and a hit
// count of 0. Within a test the same memo serves all comparisons, which is what lets a repeated
// cast be answered from what it kept.
class CastMemoTest : public ::testing::Test {
 protected:
  // Bullet's answer and the memo's for the same sweep, side by side.
  void compare(const btConvexShape& cast, const btVector3& from, const btVector3& to, btScalar closest, int i) {
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    // Both collectors start from the same limit, otherwise they could rightly receive different
    // hits.
    Reports bullet(closest);
    btCollisionWorld::objectQuerySingle(&cast, start, end, &body, body.getCollisionShape(), body.getWorldTransform(),
                                        bullet, 0);
    Reports memoed(closest);
    memo.sweep(cast, start, end, body, memoed);
    expectSame(bullet, memoed, i);
    // Two empty lists also count as equal, so the tests check this counter at the end to show that
    // enough casts really hit something.
    if (!bullet.list.empty()) ++hits;
  }

  void compareRay(const btVector3& from, const btVector3& to, btScalar closest, int i) {
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    RayReports bullet(closest);
    btCollisionWorld::rayTestSingle(start, end, &body, body.getCollisionShape(), body.getWorldTransform(), bullet);
    RayReports memoed(closest);
    memo.ray(start, end, body, memoed);
    expectSame(bullet, memoed, i);
    if (!bullet.list.empty()) ++hits;
  }

  // Bullet takes half extents: the slab is 6 wide, 0.1 thick and 6 deep.
  btBoxShape floor{btVector3(3, 0.05f, 3)};
  btCompoundShape offset;
  btCollisionObject body;
  btCapsuleShape capsule{0.35f, 1.1f};
  CastMemo memo;
  int hits = 0;

  void SetUp() override {
    // Half the slab's thickness is 0.05, so a child lowered by 0.05 has its top at y = 0. The
    // capsule reaches 0.35 + 1.1 / 2 = 0.9 below its centre and so touches the floor when its
    // centre is at y = 0.9.
    offset.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.05f, 0)), &floor);
    body.setCollisionShape(&offset);
  }
};

TEST_F(CastMemoTest, RepeatedSweepsGetBulletsAnswers) {
  std::mt19937 random(5);
  // The floor ends at 3, so some casts start beside it and cover the misses too.
  std::uniform_real_distribution<float> across(-3.5f, 3.5f);
  // Starting heights lie on both sides of the resting height 0.9: at 0.85 the capsule already
  // sinks 0.05 into the floor, at 1.3 it hangs 0.4 above it.
  std::uniform_real_distribution<float> height(0.85f, 1.3f);
  std::uniform_real_distribution<float> drop(-0.4f, 0.05f);
  const btScalar closest[] = {1, btScalar(0.5), btScalar(0.05)};
  for (int i = 0; i < 600; ++i) {
    const btVector3 from(across(random), height(random), across(random));
    const btVector3 to = from + btVector3(0, drop(random), 0);
    // Each sweep three times: first asked of Bullet, then from the memo.
    for (int again = 0; again < 3; ++again) compare(capsule, from, to, closest[i % 3], i);
  }
  EXPECT_GT(hits, 300);
}

TEST_F(CastMemoTest, RepeatedRaysGetBulletsAnswers) {
  std::mt19937 random(9);
  std::uniform_real_distribution<float> across(-3.5f, 3.5f);
  // Heights run from below the slab to above it, so rays meet it from either side or pass it by.
  std::uniform_real_distribution<float> height(-1.0f, 2.0f);
  const btScalar closest[] = {1, btScalar(0.5), btScalar(0.05)};
  for (int i = 0; i < 600; ++i) {
    const btVector3 from(across(random), height(random), across(random));
    const btVector3 to(across(random), height(random), across(random));
    for (int again = 0; again < 3; ++again) compareRay(from, to, closest[i % 3], i);
  }
  EXPECT_GT(hits, 300);
}

TEST_F(CastMemoTest, AsksBulletAgainWhenAnInputChanged) {
  // The capsule's lower end goes from y = 0.1 to y = -0.2, so before any change the sweep meets
  // the floor about a third of the way.
  const btVector3 from(0, 1.0f, 0), to(0, 0.7f, 0);
  btCapsuleShape thinner(0.2f, 1.1f);
  btSphereShape ball(0.35f);
  btBoxShape bare(btVector3(3, 0.05f, 3));
  btCompoundShape twoBoxes;
  twoBoxes.addChildShape(btTransform::getIdentity(), &floor);
  twoBoxes.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)), &floor);
  // The change is applied between two sweeps of the same path, and cast is the shape swept after
  // it. Cases that only swap the cast shape have an empty change.
  struct Case {
    const char* what;
    std::function<void()> change;
    const btConvexShape* cast;
  };
  const Case cases[] = {
      {"the body moved up", [&] { body.getWorldTransform().setOrigin(btVector3(0, 0.1f, 0)); }, &capsule},
      {"the body turned", [&] { body.getWorldTransform().setRotation(btQuaternion(btVector3(1, 0, 0), 0.3f)); },
       &capsule},
      {"the child moved",
       [&] { offset.updateChildTransform(0, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0))); },
       &capsule},
      {"a thinner capsule", [] {}, &thinner},
      {"a sphere", [] {}, &ball},
      {"the body is a bare box", [&] { body.setCollisionShape(&bare); }, &capsule},
      {"the body is two boxes", [&] { body.setCollisionShape(&twoBoxes); }, &capsule},
  };
  int i = 0;
  // Changes add up from case to case: the body raised by the first one is still raised when the
  // second turns it, so the order of the table matters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This sweep gives the memo an answer from before the change. Without it there would be
    // nothing outdated for the memo to hand back by mistake.
    compare(capsule, from, to, 1, i);
    c.change();
    compare(*c.cast, from, to, 1, i);
    // The same sweep again, now with nothing changed in between, so an answer kept since the
    // change is checked as well.
    compare(*c.cast, from, to, 1, i);
    compareRay(from, to, 1, i);
    compareRay(from, to, 1, i);
    ++i;
  }
  // A closer hit already held: Bullet reports nothing further away.
  compare(capsule, from, to, btScalar(0.01), i);
}

}  // namespace
}  // namespace engine
