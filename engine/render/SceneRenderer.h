#pragma once
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"
#include "engine/render/Lights.h"

namespace engine {

class Renderer;
class UiPainter;
class Scene;
class Component;
class MeshRenderer;
class StillLight;
struct Asset;
struct UiElement;
struct UiRect;
class Sketch;
class Slider;
class TouchControl;

// Draws a scene: what its cameras see, then its screen-space UI. A frame in
// the window front-end is
//   renderer.beginFrame; drawCameras; renderer.endFrame;
//   painter.beginFrame; drawDebug; drawUi; (debug overlay); painter.endFrame;
//   swap.
// A mesh, material or texture that cannot be loaded is reported once as an
// error of the renderer that wanted it and then drawn without.
class SceneRenderer {
 public:
  SceneRenderer(Renderer& renderer, UiPainter& painter);

  // The ambient light of scenes that have no "Ambient" light.
  void setDefaultAmbient(glm::vec3 ambient) { defaultAmbient_ = ambient; }

  // Every enabled camera on an active object, lowest depth first, each with
  // the enabled mesh renderers on active objects of the layers it shows.
  void drawCameras(Scene& scene);
  // The screen-space canvases in sorting order. The scene's UI screen size
  // must be the window size: its pixels are the painter's coordinates.
  void drawUi(Scene& scene);
  // The run's debug shapes (DebugDraw) as the main camera sees them, over
  // the 3D frame; nothing while they are hidden or there is no main camera.
  void drawDebug(Scene& scene);

 private:
  struct Gathered {
    DrawItem item;
    int layer;
  };
  std::vector<Gathered> gatherItems(Scene& scene);
  Lights gatherLights(Scene& scene) const;
  // Null id when the mesh cannot be had (reported once).
  MeshId meshFor(MeshRenderer& renderer);
  MeshId loadMesh(MeshRenderer& renderer);
  // The renderer's mesh with its light baked in, uploaded on first use;
  // null id when the scene has no bake for it.
  MeshId bakedMeshFor(const StillLight& still, const MeshRenderer& renderer);
  // The scene's still light service, or null; forgets the baked meshes of
  // a scene built before it.
  const StillLight* stillLightOf(Scene& scene);
  // Null id when the texture cannot be had (reported once).
  TextureId textureFor(Component& user, const Asset& texture);
  void drawElement(const UiElement& element, Scene& scene);
  // Joysticks, touch buttons and look areas, drawn see-through.
  void drawControl(const UiElement& element, TouchControl& control, Scene& scene);
  // The sprite over the rect, or without one a filled circle inside it.
  void drawDisc(Component& user, const Asset& sprite, const UiRect& rect, glm::vec4 colour);
  void drawSlider(const UiRect& rect, const Slider& slider, glm::vec4 colour);
  void drawSketch(const UiRect& rect, const Sketch& sketch, float scale);
  // Reports a failed asset the first time only.
  void reportOnce(Component& user, const std::string& key, const std::string& message);

  Renderer& renderer_;
  UiPainter& painter_;
  glm::vec3 defaultAmbient_{kDefaultAmbient};
  std::map<std::string, MeshId> meshes_;
  // Baked meshes of the scene built last (StillLight's serial).
  std::map<const MeshRenderer*, MeshId> bakedMeshes_;
  // Every baked mesh uploaded, by its key: a level played again draws
  // with the meshes it had.
  std::map<std::pair<std::uint64_t, std::size_t>, MeshId> bakedUploads_;
  int bakedSerial_ = -1;
  std::map<std::string, TextureId> textures_;
  std::set<std::string> failed_;
};

}  // namespace engine
