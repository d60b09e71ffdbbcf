#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Light;

// The ambient of a scene without an "Ambient" light, for the frame and the
// bake alike.
constexpr float kDefaultAmbient = 0.35f;

struct DirectionalLight {
  // The way the light travels (a light's forward axis), normalized or not.
  glm::vec3 direction{0, -1, 0};
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;
};

struct PointLight {
  glm::vec3 position{0.0f};
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;
  // No light reaches past this distance; it fades smoothly towards it.
  float range = 10.0f;
};

// The light of one view. Each item is lit by at most kMaxPointLights of the
// point lights, the nearest that reach it.
struct Lights {
  static constexpr int kMaxPointLights = 8;
  glm::vec3 ambient{0.25f};
  std::optional<DirectionalLight> sun;
  std::vector<PointLight> points;
};

// Adds a scene's light component to `lights`: an ambient one adds to the
// ambient (and sets `ambientSet`), the first directional one is the sun,
// any other is a point light. True when it was a point light.
bool addSceneLight(Lights& lights, const Light& light, bool& ambientSet);

}  // namespace engine
