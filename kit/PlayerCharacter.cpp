/*
 * Registers the player's body with the main camera, then compares the camera's mode and the last
 * switch time each frame to decide whether it shows. update() relies on the camera that start()
 * finds or throws for.
 */
#include "kit/PlayerCharacter.h"

#include "engine/core/Camera.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "kit/PlayerCamera.h"

namespace kit {

void PlayerCharacter::start() {
  PlayerCamera* camera = PlayerCamera::onMainCamera(scene());
  if (!camera)
    throw engine::ContentError("PlayerCharacter on '" + object().path() + "': the main camera has no player camera");
  camera_ = camera;
  camera->PlayerCharacterObj = &object();
  camera->PlayerCharacterComponent = this;
}

void PlayerCharacter::update() {
  const float now = static_cast<float>(clock().time());
  // With tpswitchTime 12 and hideDelay 0.1, the body stays visible until about 12.1.
  show(camera_->thirdPersonActive || now < tpswitchTime + hideDelay);
}

void PlayerCharacter::show(bool on) {
  if (on == shown_) return;
  shown_ = on;
  if (hideByCulling) {
    engine::Camera* main = engine::Camera::main(scene());
    if (!main) throw engine::ContentError("PlayerCharacter on '" + object().path() + "': the scene has no main camera");
    // Layer 8 gives bit 256. The mask works by layer, so anything else on the body's layer
    // disappears from this camera too.
    const int bit = 1 << object().layer();
    main->cullingMask = on ? main->cullingMask | bit : main->cullingMask & ~bit;
    return;
  }
  for (auto* r : object().getComponentsInChildren<engine::MeshRenderer>(true)) r->setEnabled(on);
}

void PlayerCharacter::registerType(engine::TypeRegistry& r) {
  r.add<PlayerCharacter>("PlayerCharacter")
      .field("hideDelay", &PlayerCharacter::hideDelay)
      .field("hideByCulling", &PlayerCharacter::hideByCulling);
}

}  // namespace kit
