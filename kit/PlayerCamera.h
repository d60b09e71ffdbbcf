#pragma once
#include "engine/core/Object.h"

namespace engine {
class Scene;
}

namespace kit {

class Look;
class PlayerCharacter;

// The kit's side of the player camera: the values of the camera on the main
// camera object that the kit's components read and write. The game's camera
// derives from it and keeps these names as its public interface.
class PlayerCamera : public engine::Component {
 public:
  // The player's scene object (set per scene).
  engine::Ref<engine::Object> playerObj;
  // The object carrying the hand and its props (taken from the player).
  engine::Ref<engine::Object> weaponObj;
  // The look component on the camera pivot.
  engine::Ref<Look> MouseLookComponent;
  // Written by the player character when it starts; may stay empty.
  engine::Ref<engine::Object> PlayerCharacterObj;
  engine::Ref<PlayerCharacter> PlayerCharacterComponent;

  // Third person is requested.
  bool thirdPersonActive = false;
  // Free orbit is requested by holding the mode toggle.
  bool rotating = false;
  // Wanted third-person distance and its collision correction.
  float zoomDistance = 0.0f;
  float currentDistance = 0.0f;
  // Game time of the last press of the mode toggle.
  float tpPressTime = 0.0f;
  // Current and normal smoothing time of the follow point, seconds.
  float lerpSpeedAmt = 0.0f;
  float camSmoothSpeed = 0.075f;
  // Game time of the last forced move of the player: the kit writes it
  // whenever it puts the player somewhere without walking.
  float movingTime = 0.0f;
  // The view is under water; written by water volumes.
  bool viewUnderwater = false;

  // The camera on the scene's main camera object, or null.
  static PlayerCamera* onMainCamera(const engine::Scene& scene);
};

}  // namespace kit
