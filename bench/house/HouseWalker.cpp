/*
 * Moves one agent along its path, once per physics step. fixedUpdate first checks whether the trip
 * is over; if so, the run answers through follow, so the velocity of the same step already uses
 * the new path. It then moves the body, restores its height and casts the eye ray from the new
 * position. follow must have been called before the first step, as the destination is otherwise
 * the origin.
 */
#include "bench/house/HouseWalker.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

#include "bench/house/HouseRun.h"
#include "bench/house/StepClock.h"

namespace bench {

namespace {

double floorDistanceSquared(engine::Vec3 a, double x, double z) {
  const double dx = x - a.x, dz = z - a.z;
  return dx * dx + dz * dz;
}

}  // namespace

void HouseWalker::awake() { body_ = &object().get<engine::CharacterController>(); }

void HouseWalker::follow(std::vector<engine::Vec3> path, double x, double z, double deadline) {
  path_ = std::move(path);
  // The first corner is where the agent stands, so velocity passes over it at once.
  corner_ = 0;
  destX_ = x;
  destZ_ = z;
  deadline_ = deadline;
}

engine::Vec3 HouseWalker::position() const { return transform().position(); }

engine::Vec3 HouseWalker::eye() const {
  const engine::Vec3 p = position();
  return {p.x, kEyeHeight, p.z};
}

void HouseWalker::fixedUpdate() {
  const double dt = StepClock::kStep;
  const engine::Vec3 p = position();
  pickWhenDone(p, run_->now());
  const engine::Vec3 v = velocity(p);
  body_->move(v * static_cast<float>(dt));
  engine::Vec3 moved = position();
  // The agent walks on one level: whatever the slide did to y is undone.
  if (moved.y != kCentreHeight) {
    moved.y = kCentreHeight;
    transform().setPosition(moved);
  }
  run_->lookAtPlayer(eye());
}

void HouseWalker::pickWhenDone(engine::Vec3 p, double now) {
  HouseCounts& counts = run_->counts();
  // Tested before the deadline, so reaching the target late still counts as an arrival.
  if (floorDistanceSquared(p, destX_, destZ_) <= kArrive * kArrive) {
    ++counts.arrivals;
    run_->chooseDestination(*this, now);
  } else if (now > deadline_) {
    ++counts.giveups;
    run_->chooseDestination(*this, now);
  }
}

engine::Vec3 HouseWalker::velocity(engine::Vec3 p) {
  // Also keeps size() - 1 below from wrapping round.
  if (path_.empty()) return engine::Vec3(0);
  const size_t last = path_.size() - 1;
  while (corner_ < last && floorDistanceSquared(p, path_[corner_].x, path_[corner_].z) <= kCorner * kCorner) ++corner_;
  const engine::Vec3 c = path_[corner_];
  const double vx = c.x - p.x, vz = c.z - p.z;
  const double d = std::sqrt(vx * vx + vz * vz);
  if (d <= 1e-6) return engine::Vec3(0);
  // The last corner is reached exactly, not overshot.
  const double dt = StepClock::kStep;
  // A full step covers 0.05 m. With 0.03 m left the speed drops to 1.5 and the step ends on the
  // corner.
  const double speed = corner_ == last && d < kSpeed * dt ? d / dt : kSpeed;
  return {static_cast<float>(vx / d * speed), 0.0f, static_cast<float>(vz / d * speed)};
}

}  // namespace bench
