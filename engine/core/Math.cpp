#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat fromEuler(Vec3 d) { return fromEuler(d.x, d.y, d.z); }

Quat fromEuler(float x, float y, float z) { return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward); }

float wrapAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 toEuler(Quat q) {
  // Decompose q = Ry * Rx * Rz from its rotation matrix.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Column-major: m[c][r]. Forward axis is column 2, up axis column 1.
  float sx = -m[2][1];
  float cx = std::hypot(m[2][0], m[2][2]);
  float x = std::atan2(sx, cx);
  float y, z;
  // Only a pose within a few thousandths of a degree of straight up or
  // down has no yaw of its own; anything further keeps all three angles.
  if (cx > 1e-5f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold all yaw into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapAngle(glm::degrees(x)), wrapAngle(glm::degrees(y)), wrapAngle(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // `up` lies along `forward`: turn the way a plain yaw (or, looking
    // straight up or down, no yaw at all) would.
    Vec3 helper = std::abs(f.y) > 0.5f ? Vec3(0, 0, f.y > 0 ? -1.0f : 1.0f) : kUp;
    r = glm::cross(helper, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

float deltaAngle(float a, float b) {
  float d = wrapAngle(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

Quat slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float angleBetween(Quat a, Quat b) {
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

float angleBetween(Vec3 a, Vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle <= maxDegrees || angle == 0.0f) return to;
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  float clampedTarget = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = clampedTarget + (change + temp) * decay;
  // Never overshoot: past the target means we are there.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = dt > 0 ? (result - target) / dt : 0.0f;
  }
  return result;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
  Vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = smoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
  return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, dt, maxSpeed);
}

}  // namespace engine
