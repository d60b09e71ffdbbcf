#include "engine/nav/NavAgentSim.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A destination set again within this distance of the last one keeps the
// path already planned, so that game code may set it every frame.
constexpr float kSameDestination = 1e-3f;
// Below this speed the agent is at rest and keeps its facing.
constexpr float kTurnSpeed = 1e-3f;
// This close to where it should stop, the agent has arrived.
constexpr float kArrived = 1e-4f;

}  // namespace

void NavAgentSim::setMesh(const NavMesh* mesh) {
  mesh_ = mesh;
  warp(position_);
}

bool NavAgentSim::warp(Vec3 pos) {
  position_ = pos;
  velocity_ = Vec3(0);
  speed_ = 0;
  generation_ = mesh_ ? mesh_->generation() : 0;
  float across = 2 * std::max(params.radius, 0.1f);
  auto found = mesh_ ? mesh_->locate(pos, {across, std::max(params.height, 0.1f), across}) : std::nullopt;
  onMesh_ = found.has_value();
  if (onMesh_) {
    place_ = *found;
    position_ = place_.position;
    // The goal is found again too: the mesh may have changed under it.
    if (requested_) goal_ = mesh_->locate(*requested_, NavMesh::kPathEndExtents);
  }
  replan();
  return onMesh_;
}

bool NavAgentSim::setDestination(Vec3 target) {
  if (!onMesh_) return false;
  if (requested_ && glm::distance(*requested_, target) < kSameDestination && hasPath()) return true;
  auto found = mesh_->locate(target, NavMesh::kPathEndExtents);
  if (!found) return false;
  requested_ = target;
  goal_ = found;
  replan();
  return true;
}

void NavAgentSim::resetPath() {
  requested_.reset();
  goal_.reset();
  corners_.clear();
  next_ = 0;
}

void NavAgentSim::replan() {
  corners_.clear();
  next_ = 0;
  if (!onMesh_ || !goal_) return;
  corners_ = mesh_->findPath(place_, *goal_);
  next_ = 1;  // the first corner is where the agent stands
  if (distanceToStop() <= kArrived) next_ = corners_.size();
}

float NavAgentSim::remainingDistance() const {
  if (!hasPath()) return goal_ ? glm::distance(position_, goal_->position) : 0.0f;
  float d = glm::distance(position_, corners_[next_]);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) d += glm::distance(corners_[i - 1], corners_[i]);
  return d;
}

float NavAgentSim::distanceToStop() const { return remainingDistance() - params.stoppingDistance; }

void NavAgentSim::update(float dt) {
  if (!mesh_ || !(dt > 0)) return;
  if (mesh_->generation() != generation_) warp(position_);
  if (!onMesh_ || stopped_ || !hasPath()) {
    velocity_ = Vec3(0);
    speed_ = 0;
    return;
  }
  float toStop = std::max(distanceToStop(), 0.0f);
  float accel = std::max(params.acceleration, 0.0f);
  float wanted = std::max(params.speed, 0.0f);
  if (params.autoBraking) wanted = std::min(wanted, std::sqrt(2 * accel * toStop));
  speed_ = moveTowards(speed_, wanted, accel * dt);

  Vec3 before = position_;
  walk(std::min(speed_ * dt, toStop));
  velocity_ = (position_ - before) / dt;
  if (distanceToStop() <= kArrived) {
    next_ = corners_.size();
    speed_ = 0;
  }
  turnTowards(flat(position_ - before), dt);
}

// Follows the corners for `distance`, crossing as many as it reaches, and
// keeps the agent on the surface at each of them.
void NavAgentSim::walk(float distance) {
  while (distance > 0 && hasPath()) {
    Vec3 corner = corners_[next_];
    float d = glm::distance(position_, corner);
    Vec3 to = corner;
    if (d > distance) {
      to = position_ + (corner - position_) * (distance / d);
      distance = 0;
    } else {
      distance -= d;
      ++next_;
    }
    place_ = mesh_->moveAlongSurface(place_, to);
    position_ = place_.position;
  }
}

void NavAgentSim::turnTowards(Vec3 direction, float dt) {
  float len = glm::length(direction);
  if (len < kTurnSpeed * dt) return;
  float want = glm::degrees(std::atan2(direction.x, direction.z));
  float step = std::max(params.angularSpeed, 0.0f) * dt;
  setYaw(yaw_ + std::clamp(deltaAngle(yaw_, want), -step, step));
}

void NavAgentSim::setYaw(float degrees) { yaw_ = wrapAngle(degrees); }

std::optional<Vec3> NavAgentSim::destination() const {
  if (!goal_) return std::nullopt;
  return goal_->position;
}

std::vector<Vec3> NavAgentSim::cornersAhead() const {
  if (!hasPath()) return {};
  return {corners_.begin() + static_cast<long>(next_), corners_.end()};
}

}  // namespace engine
