// Scene queries and character moves in a house-sized scene: 500 boxes
// (walls, furniture, clutter) on a 30 x 30 m floor.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <random>
#include <vector>

#include "engine/Run.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::BodyDesc;
using engine::BodyId;
using engine::BodyKind;
using engine::BoxShape;
using engine::CapsuleShape;
using engine::PhysicsWorld;
using engine::Shape;

// Box centres are drawn from -15 to 15 in x and z, so they stay over the floor while their edges
// may reach past it.
constexpr float kHalfSize = 15.0f;
// In buildHouse the floor is one of these, leaving 499 boxes on top; BM_SceneFrame500Colliders has
// no floor and places all 500.
constexpr int kBoxes = 500;

// Sizes are half extents: a half of {1, 0.5, 1} makes a box 2 m wide, 1 m high and 2 m deep.
BodyDesc box(glm::vec3 center, glm::vec3 half) {
  BodyDesc desc;
  desc.shapes.push_back(Shape{BoxShape{half}});
  desc.position = center;
  return desc;
}

// The same scene on every run: a fixed seed.
void buildHouse(PhysicsWorld& world) {
  std::mt19937 rng(20240501);
  std::uniform_real_distribution<float> along(-kHalfSize, kHalfSize);
  std::uniform_real_distribution<float> size(0.2f, 1.5f);
  // The floor's centre at -0.5 plus its half height of 0.5 puts its top at y = 0.
  world.createBody(box({0, -0.5f, 0}, {kHalfSize, 0.5f, kHalfSize}));
  for (int i = 1; i < kBoxes; ++i) {
    const glm::vec3 half{size(rng), size(rng), size(rng)};
    // A centre at half.y stands the box on the floor: with half.y = 0.7 it spans y from 0 to 1.4.
    world.createBody(box({along(rng), half.y, along(rng)}, half));
  }
}

struct Ray {
  glm::vec3 origin;
  glm::vec3 dir;
};

std::vector<Ray> eyeRays(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> along(-kHalfSize, kHalfSize);
  std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    // The fixed -0.1 tilts the ray slightly down and keeps the vector from having zero length,
    // which normalize could not handle. With turns of 1 and 0 a ray from 1.6 m would meet the
    // floor 16 m out.
    rays.push_back({{along(rng), 1.6f, along(rng)}, glm::normalize(glm::vec3(turn(rng), -0.1f, turn(rng)))});
  }
  return rays;
}

// 1000 eye casts into the house, counting the hits of `cast`.
template <class Cast> void castEyes(benchmark::State& state, Cast cast) {
  PhysicsWorld world;
  buildHouse(world);
  // Building the scene and this step stay ahead of the timed loop, so only the casts are measured.
  world.step(0.02f);
  const std::vector<Ray> rays = eyeRays(1000);
  for (auto _ : state) {
    int hits = 0;
    for (const Ray& ray : rays) hits += cast(world, ray);
    // Without a use of the sum the compiler could drop the casts.
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
}

void BM_ClosestRays1000(benchmark::State& state) {
  // The 100 m reach is longer than the floor's diagonal of about 42 m, so the ray's length does
  // not limit the search within the house.
  castEyes(state, [](PhysicsWorld& w, const Ray& r) { return w.raycast(r.origin, r.dir, 100.0f).has_value(); });
}
BENCHMARK(BM_ClosestRays1000)->Unit(benchmark::kMicrosecond);

void BM_SphereCasts1000(benchmark::State& state) {
  castEyes(state, [](PhysicsWorld& w, const Ray& r) { return w.sphereCast(r.origin, 0.3f, r.dir, 6.5f).has_value(); });
}
BENCHMARK(BM_SphereCasts1000)->Unit(benchmark::kMicrosecond);

// One frame of walking agents: each moves and the world steps once.
void BM_AgentsMoveAndStep(benchmark::State& state) {
  PhysicsWorld world;
  buildHouse(world);
  std::vector<BodyId> agents;
  std::mt19937 rng(11);
  // Agents start at least 1 m inside the floor's edge.
  std::uniform_real_distribution<float> along(-kHalfSize + 1, kHalfSize - 1);
  for (int i = 0; i < state.range(0); ++i) {
    BodyDesc desc;
    desc.shapes.push_back(Shape{CapsuleShape{0.3f, 1.8f}, {0, 0.9f, 0}});
    desc.position = {along(rng), 0.5f, along(rng)};
    desc.kind = BodyKind::Kinematic;
    desc.mover = true;
    agents.push_back(world.createBody(desc));
  }
  float angle = 0;
  for (auto _ : state) {
    angle += 0.01f;
    for (std::size_t i = 0; i < agents.size(); ++i) {
      // Agents are one radian apart in heading. Moving 0.03 m while the heading turns 0.01 rad
      // bends a free path into a circle of 3 m radius, at 1.5 m/s for frames of 0.02 s.
      const float a = angle + float(i);
      world.moveCharacter(agents[i], {0.03f * std::cos(a), -0.05f, 0.03f * std::sin(a)}, 0.3f, 0.02f);
    }
    world.step(0.02f);
  }
  // Items are agent moves, so runs with 10 and 50 agents can be compared per agent.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AgentsMoveAndStep)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// One frame of a scene with 500 box colliders and a few walking movers: the
// colliders' poses are taken from their transforms before the step.
void BM_SceneFrame500Colliders(benchmark::State& state) {
  engine::Run w("", "");
  engine::Scene& scene = *w.scene;
  // A Run installs only the UI pass, so physics has to be added before the service is asked for
  // below.
  engine::installPhysics(scene);
  std::mt19937 rng(20240501);
  std::uniform_real_distribution<float> along(-kHalfSize, kHalfSize);
  // These are full sizes, twice the half extents in buildHouse, so both scenes draw boxes from the
  // same range.
  std::uniform_real_distribution<float> size(0.4f, 3.0f);
  engine::Object& house = scene.createObject("House");
  for (int i = 0; i < kBoxes; ++i) {
    engine::Object& o = scene.createObject("Box", &house);
    const glm::vec3 extent{size(rng), size(rng), size(rng)};
    o.transform().setPosition({along(rng), extent.y / 2, along(rng)});
    o.addComponent<engine::BoxCollider>().size = extent;
  }
  std::vector<engine::Object*> walkers;
  for (int i = 0; i < 10; ++i) {
    engine::Object& o = scene.createObject("Walker");
    scene.service<engine::Physics>().setMover(o, true);
    o.addComponent<engine::SphereCollider>();
    walkers.push_back(&o);
  }
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const float a = t + float(i);
      // Walkers are placed on a circle of 10 m radius by their transforms, not moved against the
      // world; 0.02 rad a frame is about 0.2 m.
      walkers[i]->transform().setPosition({10 * std::cos(a), 1, 10 * std::sin(a)});
    }
    scene.frame(0.02f);
  }
}
BENCHMARK(BM_SceneFrame500Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
