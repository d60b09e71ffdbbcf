#include "app/Types.h"

#include "adnet/Networks.h"
#include "app/Options.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Camera.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace app {

void registerAllTypes(engine::TypeRegistry& r) {
  engine::registerUiTypes(r);
  engine::Camera::registerType(r);
  engine::Light::registerType(r);
  engine::MeshRenderer::registerType(r);
  engine::registerAnimTypes(r);
  engine::registerAudioTypes(r);
  game::registerGameTypes(r);
}

void installServices(engine::Scene& scene, const Options& o) {
  engine::installAnimation(scene);
  // The window program swaps in the OpenAL backend; headless runs keep time only.
  engine::installAudio(scene);
  adnet::installAdNetworks(scene, adnet::AdConfig::fromProfile(o.ads, o.headless));
}

}  // namespace app
