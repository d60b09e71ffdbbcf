// A moved character's pairs found among the partners only (triggers and
// dynamic bodies) must be the pairs Bullet's own walk of both trees keeps
// through the pair filter: the same world is built twice, and after random
// moves the live pairs of both must be the same.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/CollisionRules.h"
#include "engine/physics/bullet/PairFilter.h"
#include "engine/physics/bullet/PartnerPairs.h"
#include "engine/physics/bullet/QueryBroadphase.h"

namespace engine {
namespace {

using LivePairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// A world as the game's: our broadphase, the pair filter, only what moves
// gets its box updated. `partnersOnly` moves characters through
// PartnerPairs, otherwise through Bullet's general update.
struct Twin {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  QueryBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  CollisionRules rules;
  PairFilter filter{rules};
  PartnerPairs partners{broadphase};
  std::vector<std::unique_ptr<Body>> bodies;
  bool partnersOnly;

  explicit Twin(bool partnersOnly) : partnersOnly(partnersOnly) {
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }
  ~Twin() {
    for (auto& body : bodies) world.removeCollisionObject(&body->object());
  }
  void add(const BodyDesc& desc) {
    bodies.push_back(std::make_unique<Body>(BodyId{std::uint32_t(bodies.size()), 1}, desc));
    world.addCollisionObject(&bodies.back()->object(), int(1u << desc.layer), -1);
    partners.entered(*bodies.back());
  }
  void move(std::size_t index, const btTransform& pose) {
    Body& body = *bodies.at(index);
    body.setPose(pose);
    if (partnersOnly) partners.moved(world, body);
    else world.updateSingleAabb(&body.object());
  }
  // The cached pairs whose boxes still overlap, by body index: those the
  // trigger tracker tests. Stale ones are swept out over several steps, at
  // a pace that differs between the two ways.
  LivePairs step() {
    world.performDiscreteCollisionDetection();
    LivePairs live;
    const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const auto* a = static_cast<btDbvtProxy*>(pairs[i].m_pProxy0);
      const auto* b = static_cast<btDbvtProxy*>(pairs[i].m_pProxy1);
      if (!Intersect(a->leaf->volume, b->leaf->volume)) continue;
      const std::uint32_t x = Body::of(static_cast<const btCollisionObject*>(a->m_clientObject)).id().index;
      const std::uint32_t y = Body::of(static_cast<const btCollisionObject*>(b->m_clientObject)).id().index;
      live.insert(std::minmax(x, y));
    }
    return live;
  }
};

TEST(PartnerPairs, AMovedCharacterKeepsThePairsOfBulletsOwnWalk) {
  Twin ours(true), bullets(false);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> coordinate(-6.0f, 6.0f);
  std::uniform_real_distribution<float> size(0.3f, 1.5f);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  std::vector<std::size_t> characters;
  for (int i = 0; i < 60; ++i) {
    BodyDesc desc;
    desc.position = {coordinate(random), coordinate(random) * 0.2f, coordinate(random)};
    desc.layer = i % 3;
    const int kind = i % 6;
    if (kind < 2) {  // walls and furniture
      desc.shapes.assign(1, Shape{BoxShape{{size(random), size(random), size(random)}}});
    } else if (kind == 2) {  // a trigger zone
      desc.shapes.assign(1, Shape{BoxShape{{size(random), 1.0f, size(random)}}});
      desc.isTrigger = true;
    } else if (kind == 3) {  // a loose ball, held in the air
      desc.shapes.assign(1, Shape{SphereShape{0.3f}});
      desc.kind = BodyKind::Dynamic;
      desc.useGravity = false;
    } else {  // a character or an agent, kinematic or a static mover
      desc.shapes.assign(1, Shape{CapsuleShape{0.35f, 1.8f}});
      desc.kind = kind == 4 ? BodyKind::Kinematic : BodyKind::Static;
      desc.mover = true;
      characters.push_back(std::size_t(i));
    }
    ours.add(desc);
    bullets.add(desc);
  }
  // Layer 2 meets nothing but itself.
  for (Twin* twin : {&ours, &bullets}) {
    twin->rules.setLayers(2, 0, false);
    twin->rules.setLayers(2, 1, false);
  }
  int pairsSeen = 0;
  for (int round = 0; round < 400; ++round) {
    // Mostly small steps, as a walk makes, and now and then a jump across.
    const std::size_t who = characters[std::size_t(round) % characters.size()];
    const btTransform& was = ours.bodies[who]->object().getWorldTransform();
    const btVector3 to = round % 9 == 0
                             ? btVector3(coordinate(random), 0, coordinate(random))
                             : was.getOrigin() + btVector3(coordinate(random), 0, coordinate(random)) * 0.05f;
    const btTransform pose(btQuaternion(btVector3(0, 1, 0), angle(random)), to);
    ours.move(who, pose);
    bullets.move(who, pose);
    const LivePairs expected = bullets.step();
    EXPECT_EQ(ours.step(), expected) << "after move " << round;
    pairsSeen += int(expected.size());
  }
  EXPECT_GT(pairsSeen, 400) << "too few pairs to mean something";
}

}  // namespace
}  // namespace engine
