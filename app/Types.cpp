#include "app/Types.h"

#include "adnet/Networks.h"
#include "app/Options.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Camera.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace app {

void registerAllTypes(engine::TypeRegistry& r) {
  engine::registerUiTypes(r);
  engine::registerPhysicsTypes(r);
  engine::registerNavTypes(r);
  engine::Camera::registerType(r);
  engine::Light::registerType(r);
  engine::MeshRenderer::registerType(r);
  engine::registerAnimTypes(r);
  engine::registerAudioTypes(r);
  game::registerGameTypes(r);
}

void installServices(engine::Scene& scene, const Options& o, std::unique_ptr<engine::AudioBackend> audio) {
  engine::installPhysics(scene);
  engine::installNavigation(scene);
  engine::installAnimation(scene);
  engine::installAudio(scene, std::move(audio));
  adnet::installAdNetworks(scene, adnet::AdConfig::fromProfile(o.ads, o.headless));
}

}  // namespace app
