/*
 * Builds the view and projection matrices for a camera, clamping lens values that would make the
 * projection degenerate.
 */
#include "engine/render/CameraView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 viewMatrix(const CameraView& camera) {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  // The mirror comes last, so +z ahead of the camera becomes GL's -z.
  return mirrorZ * glm::inverse(world);
}

glm::mat4 projectionMatrix(const CameraView& camera, float aspect) {
  float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  float nearClip = std::max(camera.nearClip, 1e-4f);
  // Keeps far beyond near: near 0.3 with far 0.1 gives 0.3003.
  float farClip = std::max(camera.farClip, nearClip * 1.001f);
  return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearClip, farClip);
}

}  // namespace engine
