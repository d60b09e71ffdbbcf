/*
 * Builds the house scene, bakes or loads its navmesh, spawns the agents and gives them
 * destinations while the engine steps the scene. The constructor's order follows from what each
 * stage needs: colliders before the bake, and a mesh before spawn, which tests drawn points
 * against it. Furniture, spawn points and destinations share one stream, so a draw added or
 * dropped anywhere shifts everything after it. Once frames run, each walker calls lookAtPlayer
 * every step and chooseDestination at the end of a trip, and both add to the shared counts.
 */
#include "bench/house/HouseRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

#include "bench/house/DoorCounter.h"
#include "bench/house/HouseWalker.h"
#include "bench/house/StepClock.h"

namespace bench {

namespace {

constexpr long kMaxDrawPairs = 100000;
constexpr double kMinTrip = 1.0;
// A point is on the floor mesh when the mesh's nearest point lies this
// close across and this close to the floor's height.
constexpr double kOnMesh = 0.05;
constexpr double kFloorLevel = 0.35;
constexpr double kDeadlineFactor = 1.5;
constexpr double kDeadlineSlack = 2.0;
// Floor, walls and furniture get no layer of their own from addBox, while agents and door triggers
// are moved to layers 8 and 9, so the eye ray leaves those out.
constexpr std::uint32_t kStaticMask = 1u << engine::kDefaultLayer;

engine::Object& addBox(engine::Scene& scene, const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
  engine::Object& o = scene.createObject(name);
  o.transform().setPosition(centre);
  o.addComponent<engine::BoxCollider>().size = size;
  return o;
}

engine::Vec3 rectCentre(const FloorRect& r, double y) {
  return {static_cast<float>((r.x0 + r.x1) / 2), static_cast<float>(y), static_cast<float>((r.z0 + r.z1) / 2)};
}

engine::Vec3 rectSize(const FloorRect& r, double height) {
  return {static_cast<float>(r.x1 - r.x0), static_cast<float>(height), static_cast<float>(r.z1 - r.z0)};
}

// Adds up the legs in x and z only, so height changes in the path do not lengthen the deadline. An
// empty or one-point path gives 0.
double floorLength(const std::vector<engine::Vec3>& path) {
  double length = 0;
  for (size_t k = 1; k < path.size(); ++k)
    length += std::hypot(double(path[k].x) - path[k - 1].x, double(path[k].z) - path[k - 1].z);
  return length;
}

}  // namespace

HouseRun::HouseRun(int agents, const std::filesystem::path& keptNav) : world_("", "") {
  if (agents < 1)
    throw std::runtime_error("house workload: the agent count must be at least 1, got " + std::to_string(agents));
  engine::registerEngineTypes(world_.types);
  engine::installEngineServices(scene());
  // Agents do not collide with each other, so a crowd in a doorway cannot hold one of them up.
  scene().service<engine::Physics>().setLayerCollision(kAgentLayer, kAgentLayer, false);
  clock_ = &scene().createObject("Clock").addComponent<StepClock>(counts_);
  // Takes the stream's first draws, before the agent count plays any part, so runs with different
  // numbers of agents get the same house.
  furniture_ = placeFurniture(stream_);
  buildHouse();
  bake(keptNav);
  spawn(agents);
  // The bodies are made now, not in the first frame.
  scene().service<engine::Physics>().syncTransforms();
}

void HouseRun::buildHouse() {
  engine::Scene& s = scene();
  const double half = HousePlan::kHalfSize;
  const FloorRect floor{-half, half, -half, half};
  // The centre lies half a thickness below zero, which puts the top of the floor at y = 0, the
  // height that the mesh probes and path ends use.
  addBox(s, "Floor", rectCentre(floor, -HousePlan::kFloorThickness / 2), rectSize(floor, HousePlan::kFloorThickness))
      .addComponent<engine::NavWalkable>();
  const double h = HousePlan::kWallHeight;
  for (size_t i = 0; i < HousePlan::walls().size(); ++i)
    addBox(s, "Wall" + std::to_string(i + 1), rectCentre(HousePlan::walls()[i], h / 2),
           rectSize(HousePlan::walls()[i], h));
  for (size_t i = 0; i < furniture_.boxes.size(); ++i) {
    const FurnitureBox& b = furniture_.boxes[i];
    engine::Object& o = addBox(s, "Furniture" + std::to_string(i + 1), {float(b.cx), float(b.sy / 2), float(b.cz)},
                               {float(b.sx), float(b.sy), float(b.sz)});
    o.transform().setRotation(glm::angleAxis(float(b.yaw), engine::Vec3(0, 1, 0)));
  }
  for (size_t i = 0; i < HousePlan::doors().size(); ++i) {
    // The 1 m cube stands on the floor in the middle of a 1.2 m doorway, leaving 0.1 m to the wall
    // ends on either side and reaching 0.4 m out of the 0.2 m wall on both faces.
    engine::Object& o = addBox(s, "Door" + std::to_string(i + 1), rectCentre(HousePlan::doors()[i], 0.5),
                               engine::Vec3(1));
    o.setLayer(kTriggerLayer);
    o.get<engine::BoxCollider>().isTrigger = true;
    o.addComponent<DoorCounter>(counts_);
  }
}

void HouseRun::bake(const std::filesystem::path& keptNav) {
  engine::Navigation& nav = scene().service<engine::Navigation>();
  nav.settings.cellSize = 0.1f;
  const auto start = std::chrono::steady_clock::now();
  std::string why;
  // An empty path means that no kept file was asked for: navKept_ stays false and the message
  // below is not printed.
  if (keptNav.empty()) nav.bake();
  else navKept_ = nav.takeOrBake(keptNav, why);
  bakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Checked after both branches, since spawning and every later trip query this mesh.
  if (!nav.mesh().baked()) throw std::runtime_error("house workload: the navmesh bake made no mesh");
  if (!keptNav.empty() && !navKept_) std::fprintf(stderr, "house workload: %s; baked at load\n", why.c_str());
}

void HouseRun::keepNav(const std::filesystem::path& file) const {
  const engine::Navigation& nav = world_.scene->service<engine::Navigation>();
  // The hash of the bake's input goes into the file with the mesh, to tie the mesh to the house it
  // was made from.
  engine::writeNavBake(file, nav.inputHash(), nav.mesh());
}

void HouseRun::spawn(int agents) {
  const long before = stream_.draws();
  for (int i = 0; i < agents; ++i) {
    double x = 0, z = 0;
    long pairs = 0;
    do {
      // Exactly kMaxDrawPairs points are tried for an agent before this throws.
      if (++pairs > kMaxDrawPairs)
        throw std::runtime_error("house workload: no spawn point on the floor for agent " + std::to_string(i));
      stream_.floorPoint(x, z);
    } while (!onFloorMesh(x, z));
    engine::Object& o = scene().createObject("Agent" + std::to_string(i));
    o.setLayer(kAgentLayer);
    o.transform().setPosition({float(x), HouseWalker::kCentreHeight, float(z)});
    auto& capsule = o.addComponent<engine::CharacterController>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // A kinematic capsule that cannot step onto anything.
    capsule.stepOffset = 0;
    walkers_.push_back(&o.addComponent<HouseWalker>(*this));
  }
  // Taken before the first destinations are drawn, so it holds the spawn points' draws alone, two
  // for each point tried.
  counts_.spawnDraws = stream_.draws() - before;
  // A second pass, so that all spawn points come out of the stream before any destination does.
  // The time is 0 because no physics step has run yet.
  for (size_t i = 0; i < walkers_.size(); ++i)
    if (!chooseDestination(*walkers_[i], 0))
      throw std::runtime_error("house workload: no reachable destination for agent " + std::to_string(i));
}

void HouseRun::runFrames(int frames) {
  for (int i = 0; i < frames; ++i) scene().frame(kFrame);
}

bool HouseRun::onFloorMesh(double x, double z) const {
  const engine::Vec3 probe{float(x), 0.0f, float(z)};
  const auto nearest = world_.scene->service<engine::Navigation>().nearestPoint(probe, 1.0f);
  // The lowest furniture is 0.6 high, so a nearest point on top of a box fails this limit of 0.35.
  if (!nearest || std::abs(nearest->y) > kFloorLevel) return false;
  // A point off the mesh gets a nearest point to its side; beyond 0.05 it is refused rather than
  // moved onto the mesh.
  return std::hypot(nearest->x - x, nearest->z - z) <= kOnMesh;
}

bool HouseRun::chooseDestination(HouseWalker& walker, double now) {
  const engine::Vec3 p = walker.position();
  const engine::Vec3 foot{p.x, 0.0f, p.z};
  const engine::NavMesh& mesh = scene().service<engine::Navigation>().mesh();
  for (long k = 0; k < kMaxDrawPairs; ++k) {
    double x = 0, z = 0;
    stream_.floorPoint(x, z);
    // The cheap tests come first, so pathQueries counts only the points that were worth a path
    // search.
    if (!onFloorMesh(x, z) || std::hypot(x - p.x, z - p.z) < kMinTrip) continue;
    std::vector<engine::Vec3> path = mesh.findPath(foot, {float(x), 0.0f, float(z)});
    ++counts_.pathQueries;
    // A path needs two points to have a leg to walk, and one that ends more than kArrive from the
    // drawn point would leave the walker short of its arrival test.
    if (path.size() < 2 || std::hypot(path.back().x - x, path.back().z - z) > HouseWalker::kArrive) continue;
    // A 10 m path takes 4 s at 2.5 m/s, so the walker gets 1.5 times that plus 2 s, and gives up 8
    // s from now. The length must be read before the path is moved away below.
    const double deadline = now + kDeadlineFactor * floorLength(path) / HouseWalker::kSpeed + kDeadlineSlack;
    walker.follow(std::move(path), x, z, deadline);
    return true;
  }
  return false;
}

bool HouseRun::lookAtPlayer(engine::Vec3 eye) {
  ++counts_.rays;
  const bool blocked = scene().service<engine::Physics>().linecast(eye, kPlayer, kStaticMask).has_value();
  if (blocked) ++counts_.rayHits;
  return blocked;
}

double HouseRun::now() const { return clock_->now(); }

int HouseRun::navPolygons() const { return world_.scene->service<engine::Navigation>().mesh().polygonCount(); }

}  // namespace bench
