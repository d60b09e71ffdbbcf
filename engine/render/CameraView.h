#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class ClearMode {
  Colour,     // clear colour and depth
  DepthOnly,  // keep what earlier views drew, start a fresh depth
  Nothing,    // draw over what is there, depth included
};

// One camera as the renderer sees it, in the engine's space: it looks along
// the +z axis of its rotation, +y up.
struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  ClearMode clear = ClearMode::Colour;
  glm::vec4 clearColour{0.19f, 0.3f, 0.47f, 1.0f};
  // Views are drawn from lower to higher depth.
  float depth = 0.0f;
  // Part of the frame drawn into, normalized: x, y of the bottom-left
  // corner, then width, height.
  glm::vec4 viewport{0, 0, 1, 1};
};

// World to GL eye space. This is where the engine's left-handed space is
// mirrored into GL's right-handed one (z flipped), and nowhere else.
glm::mat4 viewMatrix(const CameraView& camera);
// GL clip space, depth in [-1, 1]; aspect = width / height of the viewport.
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

}  // namespace engine
