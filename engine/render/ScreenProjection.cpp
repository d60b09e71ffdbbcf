#include "engine/render/ScreenProjection.h"

#include <cmath>

namespace engine {
namespace {

// Signed distance in clip space in front of the near plane (z = -w).
float inFront(glm::vec4 clip) { return clip.z + clip.w; }

}  // namespace

ScreenProjection::ScreenProjection(const CameraView& camera, glm::vec2 windowSize) {
  const glm::vec4& vp = camera.viewport;
  size_ = glm::vec2(vp.z, vp.w) * windowSize;
  // The viewport's y runs up from the bottom of the window.
  origin_ = {vp.x * windowSize.x, (1.0f - vp.y - vp.w) * windowSize.y};
  float aspect = size_.y > 0 ? size_.x / size_.y : 1.0f;
  viewProjection_ = projectionMatrix(camera, aspect) * viewMatrix(camera);
  pixelsPerUnitAtOne_ = 0.5f * size_.y / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
}

glm::vec2 ScreenProjection::toWindow(glm::vec4 clip) const {
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return origin_ + glm::vec2(ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f) * size_;
}

std::optional<glm::vec2> ScreenProjection::point(glm::vec3 world) const {
  glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
  if (inFront(clip) <= 0.0f || clip.w <= 0.0f) return std::nullopt;
  return toWindow(clip);
}

std::optional<std::pair<glm::vec2, glm::vec2>> ScreenProjection::segment(glm::vec3 from, glm::vec3 to) const {
  glm::vec4 a = viewProjection_ * glm::vec4(from, 1.0f);
  glm::vec4 b = viewProjection_ * glm::vec4(to, 1.0f);
  float da = inFront(a), db = inFront(b);
  if (da <= 0.0f && db <= 0.0f) return std::nullopt;
  // Cut the segment where it crosses the near plane.
  if (da <= 0.0f) a = glm::mix(a, b, da / (da - db) + 1e-4f);
  if (db <= 0.0f) b = glm::mix(b, a, db / (db - da) + 1e-4f);
  return std::pair{toWindow(a), toWindow(b)};
}

float ScreenProjection::radius(glm::vec3 world, float radius) const {
  glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
  return clip.w > 0.0f ? radius * pixelsPerUnitAtOne_ / clip.w : 0.0f;
}

}  // namespace engine
