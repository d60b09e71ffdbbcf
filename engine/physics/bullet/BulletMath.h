/*
 * Converts vectors, quaternions and poses between glm and Bullet, component by component.
 */
#pragma once
// Private to engine-physics: conversions between glm and Bullet.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes w last, glm's takes it first.
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(glm::vec3 position, glm::quat rotation) {
  // Bullet's rotation matrix should come from a unit quaternion, so callers may pass one of
  // another non-zero length.
  return btTransform(toBt(glm::normalize(rotation)), toBt(position));
}

}  // namespace engine
