#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Root of a UI tree. Overlay and camera canvases cover the screen, scaled
// from the 1280×720 reference; a world canvas is drawn where it stands.
class Canvas final : public Component {
 public:
  std::string renderMode = "ScreenSpaceOverlay";  // or ScreenSpaceCamera, WorldSpace
  int sortingOrder = 0;
  Vec2 referenceResolution{1280, 720};

  bool isScreenSpace() const { return renderMode != "WorldSpace"; }
  // Reference-to-screen scale for a screen of `screen` pixels.
  float scaleFor(Vec2 screen) const;
  // The UI pass hit-tests and draws the live ones (liveList<Canvas>).
  void onEnable() override;
  void onDisable() override;

  static void registerType(TypeRegistry& r);
};

}  // namespace engine
