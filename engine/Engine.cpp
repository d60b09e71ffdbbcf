/*
 * Assembles the engine from its modules: one function fills a type registry with component types,
 * the other gives a scene its services.
 */
#include "engine/Engine.h"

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

namespace engine {

void registerEngineTypes(TypeRegistry& r) {
  registerUiTypes(r);
  registerPhysicsTypes(r);
  registerNavTypes(r);
  Camera::registerType(r);
  Light::registerType(r);
  MeshRenderer::registerType(r);
  registerAnimTypes(r);
  registerAudioTypes(r);
}

// Call this before animation components are enabled, as Animated::onEnable throws without the
// animation system. Ownership of `audio` passes on to installAudio.
void installEngineServices(Scene& scene, std::unique_ptr<AudioBackend> audio) {
  installPhysics(scene);
  installNavigation(scene);
  installAnimation(scene);
  installAudio(scene, std::move(audio));
}

}  // namespace engine
