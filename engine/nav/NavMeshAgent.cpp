/*
 * Moves a scene object with a NavAgentSim. While enabled, the agent is registered with the
 * Navigation service. An advance first takes in a move or turn that other code made to the object,
 * then copies the fields into the simulation, steps it and writes the result to the transform.
 * placedAt_ and placedYaw_ hold the pose as the agent last left it, and a difference from them is
 * how an outside change is noticed.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// Closer than this, the object is where the agent left it.
constexpr float kMovedByCode = 1e-4f;
constexpr float kTurnedByCode = 1e-3f;

// Uses the simulation's convention, 0 facing +z: a forward of (1, 0, 0) gives 90, and (-1, 0, 0)
// gives -90, wrapped to 270.
float yawOf(const Transform& t) {
  Vec3 f = t.forward();
  return wrapAngle(glm::degrees(std::atan2(f.x, f.z)));
}

}  // namespace

void NavMeshAgent::awake() {
  if (auto* physics = scene().findService<Physics>()) physics->setMover(object(), true);
}

void NavMeshAgent::onEnable() {
  Navigation& nav = scene().service<Navigation>();
  nav.add(*this);
  registered_ = true;
  takeParams();
  if (sim_.mesh() != &nav.mesh()) sim_.setMesh(&nav.mesh());
  // Has to come before warp, whose moveObject would otherwise turn the object to the agent's old
  // facing.
  sim_.setYaw(yawOf(transform()));
  placedYaw_ = sim_.yaw();
  warp(transform().position());
}

// onDestroy calls this too, so the flag keeps an agent from being removed twice, or without having
// been added.
void NavMeshAgent::onDisable() {
  if (registered_) scene().service<Navigation>().remove(*this);
  registered_ = false;
}

void NavMeshAgent::onDestroy() {
  onDisable();
  if (auto* physics = scene().findService<Physics>()) physics->setMover(object(), false);
}

bool NavMeshAgent::setDestination(Vec3 target) {
  takeParams();
  return sim_.setDestination(target);
}

Vec3 NavMeshAgent::destination() const { return sim_.destination().value_or(transform().position()); }

void NavMeshAgent::resetPath() { sim_.resetPath(); }

bool NavMeshAgent::warp(Vec3 pos) {
  takeParams();
  bool on = sim_.warp(pos);
  moveObject();
  return on;
}

void NavMeshAgent::advance(float dt) {
  followObject();
  takeParams();
  sim_.update(dt);
  moveObject();
}

void NavMeshAgent::takeParams() {
  // Filled by position, so the order must match Params; two swapped floats would still compile.
  sim_.params = {speed, acceleration, angularSpeed, stoppingDistance, radius, height, autoBraking};
}

// Code may have moved or turned the object since the last frame: the agent
// goes on from there.
void NavMeshAgent::followObject() {
  Vec3 p = transform().position();
  if (glm::distance(p, placedAt_) > kMovedByCode) sim_.warp(p);
  float yaw = yawOf(transform());
  if (std::abs(deltaAngle(yaw, placedYaw_)) > kTurnedByCode) sim_.setYaw(yaw);
}

void NavMeshAgent::moveObject() {
  Transform& t = transform();
  if (sim_.onNavMesh()) {
    if (t.position() != sim_.position()) t.setPosition(sim_.position());
    // Turns too small to write add up in the simulation: at 0.0006 degrees a frame the first is
    // held back, and the second, now 0.0012 away, is written.
    if (std::abs(deltaAngle(yawOf(t), sim_.yaw())) > kTurnedByCode) t.setRotation(angleAxis(sim_.yaw(), kUp));
  }
  // Read back from the transform rather than the simulation, so that followObject does not take a
  // rounding difference for a move.
  placedAt_ = t.position();
  placedYaw_ = yawOf(t);
}

void NavMeshAgent::registerType(TypeRegistry& r) {
  r.add<NavMeshAgent>("NavMeshAgent")
      .field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("autoBraking", &NavMeshAgent::autoBraking)
      .check([](NavMeshAgent& a) -> std::string {
        if (a.speed < 0) return "speed must not be negative";
        if (a.acceleration < 0) return "acceleration must not be negative";
        if (a.angularSpeed < 0) return "angularSpeed must not be negative";
        if (a.stoppingDistance < 0) return "stoppingDistance must not be negative";
        if (!(a.radius > 0) || !(a.height > 0)) return "radius and height must be above 0";
        return "";
      });
}

}  // namespace engine
