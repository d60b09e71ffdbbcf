/*
 * Tells the scene when a camera goes live or stops, and answers which cameras to draw with. main()
 * searches the scene's live list and walks the object trees only to settle a tie between tagged
 * cameras. allByDepth() leaves that list alone: it visits the scene's objects and tests activity
 * and enabled state itself. registerType() binds the fields by name and adds a check across their
 * values.
 */
#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Depth first, an object before its children. An inactive object ends the search for its whole
// subtree.
Camera* mainBelow(const Object& o) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.compareTag("MainCamera"))
    for (auto& c : o.components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled()) return camera;
  for (auto& child : o.children())
    if (Camera* found = mainBelow(*child)) return found;
  return nullptr;
}

bool isMain(const Camera* camera) { return camera->object().compareTag("MainCamera"); }

}  // namespace

void Camera::onEnable() { scene().cameraLive(*this, true); }

void Camera::onDisable() { scene().cameraLive(*this, false); }

// Players ask for it several times a frame: the live cameras answer, and
// only when several are tagged does scene order decide between them.
Camera* Camera::main(const Scene& scene) {
  const auto& live = scene.liveCameras();
  const auto first = std::find_if(live.begin(), live.end(), isMain);
  if (first == live.end()) return nullptr;
  // `first` is not the end here, so `first + 1` is a valid start. A sole tagged camera is returned
  // without any walk.
  if (std::find_if(first + 1, live.end(), isMain) == live.end()) return *first;
  // The scene's own roots come first, so a tagged camera there wins over one under a persistent
  // root.
  for (const auto* list : {&scene.roots(), &scene.persistentRoots()})
    for (const auto& root : *list)
      if (Camera* found = mainBelow(*root)) return found;
  return nullptr;
}

std::vector<Camera*> Camera::allByDepth(const Scene& scene) {
  std::vector<Camera*> cameras;
  scene.forEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled()) cameras.push_back(camera);
  });
  // Must be stable to keep scene order among equals: A, B, C with depths 1, 0, 1 become B, A, C.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void Camera::registerType(TypeRegistry& r) {
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth)
      .field("rect", &Camera::rect)
      .field("cullingMask", &Camera::cullingMask)
      .check([](Camera& c) -> std::string {
        const char* flags[] = {"SolidColor", "Skybox", "Depth", "Nothing"};
        if (std::find(std::begin(flags), std::end(flags), c.clearFlags) == std::end(flags))
          return "clearFlags must be SolidColor, Skybox, Depth or Nothing, not '" + c.clearFlags + "'";
        if (c.fieldOfView <= 0.0f || c.fieldOfView >= 180.0f) return "fieldOfView must lie between 0 and 180 degrees";
        // Equal planes are refused too: near 0.3 with far 0.3 fails.
        if (c.nearClipPlane <= 0.0f || c.farClipPlane <= c.nearClipPlane)
          return "the clip planes must satisfy 0 < nearClipPlane < farClipPlane";
        return "";
      });
}

}  // namespace engine
