/*
 * Finds the scene's main camera and returns the PlayerCamera beside it, null without either.
 */
#include "kit/PlayerCamera.h"

#include "engine/core/Camera.h"

namespace kit {

PlayerCamera* PlayerCamera::onMainCamera(const engine::Scene& scene) {
  engine::Camera* camera = engine::Camera::main(scene);
  return camera ? camera->object().getComponent<PlayerCamera>() : nullptr;
}

}  // namespace kit
