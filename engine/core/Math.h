#pragma once
// The engine's space: left-handed, y up, +z forward, +x right, angles in
// degrees. Plain glm math already matches it numerically: a positive yaw
// turns +z towards +x and a positive pitch turns +z downwards.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

// Rotation from Euler angles: z first, then x, then y (yaw outermost).
Quat fromEuler(Vec3 degrees);
Quat fromEuler(float x, float y, float z);
// Euler angles of a rotation, each in [0, 360).
Vec3 toEuler(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
// Rotation whose forward axis points along `forward`, keeping `up` up.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

// The vector's part along the ground (y dropped): headings and distances
// across the floor.
inline Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

float clamp01(float v);
// Linear interpolation with t clamped to [0, 1].
float lerp(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
float lerpAngle(float a, float b, float t);
Quat slerp(Quat a, Quat b, float t);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Rotates `from` towards `to` by at most maxDegrees.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Angle between two rotations in degrees.
float angleBetween(Quat a, Quat b);
// Unsigned angle between two vectors in degrees.
float angleBetween(Vec3 a, Vec3 b);
// Shortest signed difference b - a in (-180, 180].
float deltaAngle(float a, float b);
// Wraps an angle into [0, 360).
float wrapAngle(float degrees);

// Critically damped spring towards target; velocity is carried between
// calls. Never overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed = 1e30f);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed = 1e30f);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed = 1e30f);

}  // namespace engine
