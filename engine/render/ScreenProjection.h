#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/render/CameraView.h"

namespace engine {

// Where world-space points fall in a camera's part of the window, in
// window coordinates (origin top-left, y down), for drawing debug shapes
// over the 3D frame with the UI painter.
class ScreenProjection {
 public:
  ScreenProjection(const CameraView& camera, glm::vec2 windowSize);

  // Nothing for a point on or behind the camera's near plane.
  std::optional<glm::vec2> point(glm::vec3 world) const;
  // The part of a segment in front of the near plane, as window points;
  // nothing when all of it is behind.
  std::optional<std::pair<glm::vec2, glm::vec2>> segment(glm::vec3 from, glm::vec3 to) const;
  // Window-coordinate radius of a sphere of `radius` at `world`, which
  // point() placed on the screen.
  float radius(glm::vec3 world, float radius) const;

 private:
  glm::vec2 toWindow(glm::vec4 clip) const;

  glm::mat4 viewProjection_;
  glm::vec2 origin_;  // top-left corner of the viewport in the window
  glm::vec2 size_;    // the viewport's size in window coordinates
  float pixelsPerUnitAtOne_;
};

}  // namespace engine
