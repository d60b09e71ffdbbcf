#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// A view into the scene from its object's pose, looking along the object's
// forward axis. Only the window build draws it; the data is the same
// headless.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // "SolidColor" (or "Skybox", drawn as the solid colour), "Depth" (keeps
  // what cameras of lower depth drew) or "Nothing".
  std::string clearFlags = "SolidColor";
  Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  // Cameras are drawn from lower to higher depth.
  float depth = 0.0f;
  // Normalized viewport: x, y of the bottom-left corner, width, height.
  Vec4 rect{0, 0, 1, 1};
  // Bit per layer: the layers this camera shows.
  int cullingMask = -1;

  bool showsLayer(int layer) const { return (cullingMask >> layer) & 1; }

  void onEnable() override;
  void onDisable() override;

  // The first enabled camera on an active object tagged "MainCamera", or
  // null.
  static Camera* main(const Scene& scene);
  // Every enabled camera on an active object, by depth (scene order among
  // equal depths).
  static std::vector<Camera*> allByDepth(const Scene& scene);

  static void registerType(TypeRegistry& r);
};

}  // namespace engine
