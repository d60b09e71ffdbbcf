#pragma once
#include <string>

#include "app/ContentBake.h"

namespace app {

// Bakes the light of each scene's still geometry (see engine/render/
// StillLight.h) beside the scene file, with the hash of what it was baked
// from; one line per scene. With `write` false nothing is written, and a
// kept bake that a load would not take is a problem.
void bakeSceneLight(const std::string& dir, bool write, BakeReport& report);

}  // namespace app
