// Navigation costs on a 30 x 30 m house of 3 x 2 rooms joined by doorways,
// with 40 boxes of furniture: the bake at the default cell size (goal: under
// 150 ms), loading a saved bake, and one frame of 20 walking agents (goal:
// under 100 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/NavAgentSim.h"

using namespace engine;

namespace {

struct Rect {
  float x0, x1, z0, z1;
};

// The outer walls, then the inner walls at x = -5, x = 5 and z = 0 with the
// doorways left out of them.
constexpr Rect kWalls[] = {
    {-15, 15, -15, -14.8f},       {-15, 15, 14.8f, 15},           {-15, -14.8f, -14.8f, 14.8f},
    {14.8f, 15, -14.8f, 14.8f},   {-5.1f, -4.9f, -14.8f, -11.6f}, {-5.1f, -4.9f, -10.4f, -4.6f},
    {-5.1f, -4.9f, -3.4f, 3.4f},  {-5.1f, -4.9f, 4.6f, 10.4f},    {-5.1f, -4.9f, 11.6f, 14.8f},
    {4.9f, 5.1f, -14.8f, -12.6f}, {4.9f, 5.1f, -11.4f, -6.6f},    {4.9f, 5.1f, -5.4f, 2.4f},
    {4.9f, 5.1f, 3.6f, 8.4f},     {4.9f, 5.1f, 9.6f, 14.8f},      {-14.8f, -10.6f, -0.1f, 0.1f},
    {-9.4f, -5.1f, -0.1f, 0.1f},  {-4.9f, -3.6f, -0.1f, 0.1f},    {-2.4f, -0.6f, -0.1f, 0.1f},
    {0.6f, 4.9f, -0.1f, 0.1f},    {5.1f, 9.4f, -0.1f, 0.1f},      {10.6f, 14.8f, -0.1f, 0.1f},
};
constexpr Rect kDoors[] = {
    {-5.1f, -4.9f, -11.6f, -10.4f}, {-5.1f, -4.9f, -4.6f, -3.4f}, {-5.1f, -4.9f, 3.4f, 4.6f},
    {-5.1f, -4.9f, 10.4f, 11.6f},   {4.9f, 5.1f, -12.6f, -11.4f}, {4.9f, 5.1f, -6.6f, -5.4f},
    {4.9f, 5.1f, 2.4f, 3.6f},       {4.9f, 5.1f, 8.4f, 9.6f},     {-10.6f, -9.4f, -0.1f, 0.1f},
    {-3.6f, -2.4f, -0.1f, 0.1f},    {-0.6f, 0.6f, -0.1f, 0.1f},   {9.4f, 10.6f, -0.1f, 0.1f},
};

// A fixed linear congruential stream, so every run places the same boxes.
class Draws {
 public:
  double next() {
    state_ = (1103515245ull * state_ + 12345ull) % (1ull << 31);
    return double(state_) / double(1ull << 31);
  }
  Vec3 floorPoint() {
    float x = float(-15 + 30 * next());
    return {x, 0, float(-15 + 30 * next())};
  }

 private:
  std::uint64_t state_ = 1;
};

float distanceToRect(float x, float z, const Rect& r) {
  float dx = std::max({r.x0 - x, 0.0f, x - r.x1});
  float dz = std::max({r.z0 - z, 0.0f, z - r.z1});
  return std::hypot(dx, dz);
}

struct Box {
  float x, z, sx, sy, sz, yaw, r;
};

// Boxes kept at least a doorway's width from every wall, door and other
// box, so that the floor stays one connected region.
bool fits(const Box& b, const std::vector<Box>& kept) {
  for (std::span<const Rect> list : {std::span<const Rect>(kWalls), std::span<const Rect>(kDoors)})
    for (const Rect& w : list)
      if (distanceToRect(b.x, b.z, w) < b.r + 1.2f) return false;
  for (const Box& o : kept)
    if (std::hypot(b.x - o.x, b.z - o.z) < b.r + o.r + 1.2f) return false;
  return true;
}

NavGeometry house(Draws& draws) {
  NavGeometry g;
  g.addBox({-15, -0.2f, -15}, {15, 0, 15}, NavSurface::Walkable);
  for (const Rect& w : kWalls) g.addBox({w.x0, 0, w.z0}, {w.x1, 3, w.z1}, NavSurface::Obstacle);
  std::vector<Box> kept;
  while (kept.size() < 40) {
    Box b;
    b.x = float(-15 + 30 * draws.next());
    b.z = float(-15 + 30 * draws.next());
    b.sx = float(0.4 + 1.1 * draws.next());
    b.sy = float(0.6 + 0.9 * draws.next());
    b.sz = float(0.4 + 1.1 * draws.next());
    b.yaw = float(std::numbers::pi * draws.next());
    b.r = std::hypot(b.sx, b.sz) / 2;
    if (!fits(b, kept)) continue;
    kept.push_back(b);
    Mat4 m = glm::translate(Mat4(1), {b.x, b.sy / 2, b.z});
    m = glm::rotate(m, b.yaw, {0, 1, 0});
    g.addBox(glm::scale(m, {b.sx, b.sy, b.sz}), NavSurface::Obstacle);
  }
  return g;
}

void BM_BakeHouse(benchmark::State& state) {
  Draws draws;
  NavGeometry g = house(draws);
  NavBakeSettings settings;
  settings.cellSize = float(state.range(0)) / 100;
  int polygons = 0;
  for (auto _ : state) {
    NavMesh mesh;
    mesh.bake(g, settings);
    polygons = mesh.polygonCount();
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeHouse)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_LoadSavedHouse(benchmark::State& state) {
  Draws draws;
  NavMesh baked;
  baked.bake(house(draws));
  auto bytes = baked.save();
  for (auto _ : state) {
    NavMesh mesh;
    mesh.load(bytes);
    benchmark::DoNotOptimize(mesh.polygonCount());
  }
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadSavedHouse)->Unit(benchmark::kMicrosecond);

// A destination on the floor, far enough off to make the agent walk.
void sendSomewhere(NavAgentSim& agent, Draws& draws) {
  for (;;) {
    Vec3 p = draws.floorPoint();
    if (glm::distance(p, agent.position()) > 1 && agent.setDestination(p) && agent.hasPath()) return;
  }
}

// One frame of 20 agents walking between random destinations; an agent that
// arrives is sent on at once, so the frames include the path queries.
void BM_TwentyAgentsOneFrame(benchmark::State& state) {
  Draws draws;
  NavMesh mesh;
  mesh.bake(house(draws));
  std::vector<NavAgentSim> agents(20);
  for (auto& a : agents) {
    a.params.speed = 2.5f;
    a.params.radius = 0.35f;
    a.params.height = 1.8f;
    a.setMesh(&mesh);
    while (!a.warp(draws.floorPoint())) {
    }
    sendSomewhere(a, draws);
  }
  long arrivals = 0;
  for (auto _ : state) {
    for (auto& a : agents) {
      a.update(1.0f / 60);
      if (!a.hasPath()) {
        ++arrivals;
        sendSomewhere(a, draws);
      }
    }
  }
  state.counters["arrivals"] = double(arrivals);
}
BENCHMARK(BM_TwentyAgentsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
