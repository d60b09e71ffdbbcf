// The broadphase's shortcuts (the still tree's flat list, a move's region)
// must hand the casts exactly what Bullet's own tree walks hand them: the
// same world is built twice, once on our broadphase and once on Bullet's
// plain one, and random casts must give identical hits.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/ClosestCast.h"
#include "engine/physics/bullet/QueryBroadphase.h"

namespace engine {
namespace {

constexpr int kStaticBoxes = 70;
constexpr int kMovingBoxes = 10;
constexpr int kLayers = 4;

struct Twin {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  btCollisionWorld world{&dispatcher, broadphase.get(), &configuration};
  std::vector<std::unique_ptr<Body>> bodies;

  explicit Twin(std::unique_ptr<btBroadphaseInterface> phase) : broadphase(std::move(phase)) {
    // As in the game's world: only what moves gets its box updated, so
    // the rest comes to rest in the still tree.
    world.setForceUpdateAllAabbs(false);
  }
  ~Twin() {
    for (auto& body : bodies) world.removeCollisionObject(&body->object());
  }
  void add(const BodyDesc& desc) {
    bodies.push_back(std::make_unique<Body>(BodyId{std::uint32_t(bodies.size()), 1}, desc));
    if (desc.kind == BodyKind::Static) bodies.back()->object().setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&bodies.back()->object(), int(1u << desc.layer), -1);
  }
  void move(std::size_t index, glm::vec3 position) {
    Body& body = *bodies.at(index);
    body.setPose(
        btTransform(body.object().getWorldTransform().getRotation(), btVector3(position.x, position.y, position.z)));
    world.updateSingleAabb(&body.object());
  }
  void step() { world.performDiscreteCollisionDetection(); }
};

class QueryBroadphaseTest : public ::testing::Test {
 protected:
  QueryBroadphaseTest() : ours(std::make_unique<QueryBroadphase>()), plain(std::make_unique<btDbvtBroadphase>()) {
    BodyDesc desc;
    for (int i = 0; i < kStaticBoxes + kMovingBoxes; ++i) {
      // Some boxes lie exactly on the one before: casts meet both at once,
      // and the one the walks find first must win.
      if (i % 7 != 1) {
        desc.shapes.assign(1, Shape{BoxShape{{size(), size(), size()}}});
        desc.position = point();
        desc.rotation = glm::angleAxis(angle(random), glm::normalize(glm::vec3(0.2f, 1.0f, 0.1f)));
        desc.layer = layer(random);
      }
      desc.isTrigger = i % 9 == 0;
      desc.kind = i < kStaticBoxes ? BodyKind::Static : BodyKind::Kinematic;
      // The moving boxes share one layer: casts of the other layers can
      // leave the moving tree out.
      if (desc.kind == BodyKind::Kinematic) desc.layer = kLayers - 1;
      for (Twin* twin : {&ours, &plain}) twin->add(desc);
    }
    // Three steps bring the boxes that stay put into the still tree.
    for (int i = 0; i < 3; ++i) both([](Twin& t) { t.step(); });
  }

  template <class F> void both(F&& f) {
    f(ours);
    f(plain);
  }
  QueryBroadphase& broadphase() { return static_cast<QueryBroadphase&>(*ours.broadphase); }

  float size() { return std::uniform_real_distribution<float>(0.2f, 2.0f)(random); }
  glm::vec3 point() {
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    return {coordinate(random), coordinate(random) / 4, coordinate(random)};
  }
  btVector3 btPoint() {
    const glm::vec3 p = point();
    return {p.x, p.y, p.z};
  }
  CastFilter filter() { return CastFilter{mask(random), random() % 2 == 0}; }
  // Moves a few boxes, some of them out of the still tree, without a step.
  void stir() {
    for (int i = 0; i < 4; ++i) {
      const std::size_t index = std::size_t(random() % (kStaticBoxes + kMovingBoxes));
      const glm::vec3 to = point();
      both([&](Twin& t) { t.move(index, to); });
    }
  }

  static void expectSame(const std::optional<Hit>& a, const std::optional<Hit>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a) return;
    EXPECT_EQ(a->body, b->body);
    EXPECT_EQ(a->shape, b->shape);
    EXPECT_EQ(a->point, b->point);
    EXPECT_EQ(a->normal, b->normal);
    EXPECT_EQ(a->distance, b->distance);
  }
  // A capsule sweep from `from` by `motion` in both worlds.
  void expectSameSweep(const btVector3& from, const btVector3& motion, const CastFilter& f) {
    const btCapsuleShape capsule(0.35f, 1.1f);
    const SweepOptions options{false, false, false};
    expectSame(closestSweep(ours.world, capsule, btQuaternion::getIdentity(), f, options, from, from + motion),
               closestSweep(plain.world, capsule, btQuaternion::getIdentity(), f, options, from, from + motion));
  }
  // The bodies a box query finds, in the order it finds them, after the
  // layer test the callers make.
  std::vector<const btBroadphaseProxy*> touching(const btVector3& lo, const btVector3& hi, std::uint32_t layers,
                                                 bool shortcut) {
    struct Collect : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* proxy) override {
        const Body& body = Body::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if ((layers >> body.layer()) & 1u) found.push_back(proxy);
        return true;
      }
      std::uint32_t layers = 0;
      std::vector<const btBroadphaseProxy*> found;
    } collect;
    collect.layers = layers;
    if (shortcut) broadphase().aabbTest(lo, hi, collect, layers);
    else broadphase().btDbvtBroadphase::aabbTest(lo, hi, collect);
    return collect.found;
  }

  std::mt19937 random{21};
  std::uniform_real_distribution<float> angle{0.0f, 6.28f};
  std::uniform_int_distribution<int> layer{0, kLayers - 1};
  std::uniform_int_distribution<std::uint32_t> mask{1, (1u << kLayers) - 1};
  Twin ours;
  Twin plain;
};

TEST_F(QueryBroadphaseTest, RaysHitWhatBulletsTreeWalkFinds) {
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 100; ++i) {
      const btVector3 from = btPoint();
      // Long rays cross the house; short ones stay within a step.
      const btVector3 to = i % 4 == 0 ? from + btPoint() * 0.05f : btPoint();
      const CastFilter f = filter();
      expectSame(closestRay(ours.world, f, from, to), closestRay(plain.world, f, from, to));
    }
    // Boxes that leave the still tree between steps must not be looked
    // for where they were.
    stir();
    if (round % 3 == 0) both([](Twin& t) { t.step(); });
  }
}

TEST_F(QueryBroadphaseTest, RaysHitWhatBulletsTreeWalkFindsWhileTheStillTreeSettles) {
  // Bullet re-balances the still tree for about as many steps as it has
  // leaves after boxes come to rest in it, and then leaves it alone.
  for (int round = 0; round < 4; ++round) {
    stir();
    for (int step = 0; step < 100; ++step) {
      both([](Twin& t) { t.step(); });
      for (int i = 0; i < 20; ++i) {
        const btVector3 from = btPoint(), to = btPoint();
        const CastFilter f = filter();
        expectSame(closestRay(ours.world, f, from, to), closestRay(plain.world, f, from, to));
      }
    }
  }
}

TEST_F(QueryBroadphaseTest, SweepsInsideAndOutsideARegionHitWhatBulletsTreeWalkFinds) {
  for (int round = 0; round < 20; ++round) {
    const btVector3 centre = btPoint();
    const btVector3 reach(1.5f, 1.5f, 1.5f);
    const CastFilter f = filter();
    broadphase().beginRegion(centre - reach, centre + reach, f.layerMask);
    for (int i = 0; i < 50; ++i) {
      // Short sweeps around the centre: most lie inside the region, some
      // reach out of it and must search the trees instead.
      const btVector3 motion = (btPoint() - centre).normalized() * (i % 5 == 0 ? 1.0f : 0.2f);
      expectSameSweep(centre + motion * 0.5f, motion, f);
      // Another layer mask does not use the region.
      expectSameSweep(centre, motion, filter());
    }
    // A change to the trees ends the region.
    stir();
    expectSameSweep(centre, btVector3(0.3f, 0, 0), f);
    broadphase().endRegion();
  }
}

TEST_F(QueryBroadphaseTest, AnOwnersRegionServesItsNextMovesOnlyWhileTheStillTreeStays) {
  const int owner = 0;
  for (int round = 0; round < 10; ++round) {
    btVector3 centre = btPoint();
    const CastFilter f = filter();
    for (int move = 0; move < 10; ++move) {
      // A character creeping along, one move per step.
      centre += btVector3(0.03f, 0, 0.02f);
      const btVector3 reach(0.5f, 1.0f, 0.5f);
      broadphase().beginRegion(centre - reach, centre + reach, f.layerMask, &owner);
      for (int i = 0; i < 5; ++i) expectSameSweep(centre, (btPoint() - centre).normalized() * 0.3f, f);
      broadphase().endRegion();
      // Still boxes that move leave the still tree; a step re-balances it.
      if (move % 4 == 3) stir();
      // A box put in the character's way comes to rest in the still tree
      // two steps later: the region must then hold it.
      if (move == 5) {
        const std::size_t index = std::size_t(round);
        const btVector3 ahead = centre + btVector3(0.4f, 0, 0);
        both([&](Twin& t) { t.move(index, {ahead.x(), ahead.y(), ahead.z()}); });
      }
      both([](Twin& t) { t.step(); });
    }
  }
}

TEST_F(QueryBroadphaseTest, BoxQueriesInARegionFindTheTreesBodiesInTheirOrder) {
  for (int round = 0; round < 20; ++round) {
    const btVector3 centre = btPoint();
    const std::uint32_t layers = mask(random);
    broadphase().beginRegion(centre - btVector3(2, 2, 2), centre + btVector3(2, 2, 2), layers);
    for (int i = 0; i < 30; ++i) {
      const btVector3 lo = centre + btPoint() * 0.1f;
      const btVector3 hi = lo + btVector3(size(), size(), size());
      EXPECT_EQ(touching(lo, hi, layers, true), touching(lo, hi, layers, false));
    }
    stir();
    const btVector3 hi = centre + btVector3(1, 1, 1);
    EXPECT_EQ(touching(centre, hi, layers, true), touching(centre, hi, layers, false));
    if (round % 2 == 0) both([](Twin& t) { t.step(); });
  }
}

}  // namespace
}  // namespace engine
