#pragma once
#include <algorithm>

#include "engine/core/Object.h"
#include "kit/PlayerCamera.h"

namespace engine {
class Animator;
}

namespace kit {
class AimAndBob;
class BodyMovement;
class CameraAnimation;
class CurrentWeapon;
class InputState;
class Player;
class WeaponInventory;
class WeaponSway;
class WorldRecentre;
}  // namespace kit

namespace game {

// The player's camera, on the main camera under its pivot. It moves a
// smoothed follow point after the player and shows him from his eyes
// (first person) or from behind at an orbit distance (third person),
// switching with the "Toggle Camera" control; third person keeps the view
// out of walls with a sphere cast and zooms with "Mouse Scroll Wheel".
// First person adds the lean, strafe and look roll and the walking bob;
// both modes make the landing dip. Angles are degrees, distances units,
// times seconds of game time. The values the character kit shares with it
// (mode, distances, follow smoothing, forced moves) are those of
// kit::PlayerCamera.
class CameraControl : public kit::PlayerCamera {
 public:
  // ---- references, resolved at start-up
  engine::Ref<engine::Transform> playerObjTransform;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Transform> mainCameraTransform;
  engine::Ref<kit::Player> FPSPlayerComponent;
  engine::Ref<kit::BodyMovement> FPSWalkerComponent;
  engine::Ref<kit::AimAndBob> IronsightsComponent;
  engine::Ref<kit::InputState> InputComponent;
  engine::Ref<kit::WorldRecentre> WorldRecenterComponent;
  engine::Ref<kit::CameraAnimation> CamAndWeapAnimsComponent;
  engine::Ref<kit::WeaponSway> GunSwayComponent;
  engine::Ref<kit::WeaponInventory> PlayerWeaponsComponent;
  engine::Ref<kit::CurrentWeapon> CurrentWeaponBehaviorComponent;
  engine::Ref<engine::Animator> AnimatorComponent;

  // ---- settings
  bool allowThirdPerson = true;
  // A tap in third person may start the return to first person.
  bool allowFirstPerson = true;
  // Free orbit only while the mode toggle is held.
  bool constantLooking = false;
  // Third-person offset: x sideways (to the left when positive), y height
  // above the follow point. Set per scene; the default suits a player of
  // 1.8 units.
  engine::Vec2 offset{0.4f, 1.6f};
  // Third-person distance behind the follow point, metres; the wheel and a
  // pinch stay within it. minZoom <= maxZoom.
  float minZoom = 1.45f, maxZoom = 10.0f;
  // Pitch of the view, degrees (positive looks up); verticalMin <=
  // verticalMax.
  float verticalMin = -25.0f, verticalMax = 85.0f;
  float sphereSizeTpCol = 0.3f;
  float rayTestPadding = -0.5f;
  float fpZoomHeadHeight = 1.27f;
  float tpModeSwitchZoomDist = 0.65f;
  // Layers that block the third-person view (set per scene; the player's
  // own layer belongs out of it).
  int clipMask = ~(1 << engine::kIgnoreRaycastLayer);
  // Extra pitch, yaw and roll supplied from outside.
  engine::Vec3 CameraAnglesAnim{0};

  // ---- mode state
  bool tpState = false;
  bool tpSwitching = false;
  bool tpScopeState = false;
  bool tpPressState = true;
  bool idleRotating = false;
  bool rotated = false;
  bool angleState = false;

  // ---- follow and orbit state
  engine::Vec3 targetPos{1, 1, 1};
  engine::Vec3 tempLerpPos{1, 1, 1};
  engine::Vec3 dampVel{0};
  float dampOrg = 0, dampVelocity = 0;
  float stancePos = 0, stancePosAmt = 0;
  engine::Vec3 camPos{0};
  engine::Vec2 offsetAmt{0};
  float horizontal = 0, vertical = 0;
  engine::Quat camRotation{1, 0, 0, 0};
  engine::Vec3 direction{0};
  engine::Vec3 targetPos2{0};

  // ---- distances
  float previousZoomDist = 0;
  bool zoomState = false;
  float smoothedDistance = 0;
  float targetDistance = 0;
  float distanceVelocity = 0;

  // ---- view motion and landing
  float returnSpeedAmt = 4.0f;
  float rollAmt = 0, lookRollAmt = 0;
  float deltaAmt = 0;
  engine::Quat tempCamAngles{1, 0, 0, 0};
  bool landState = false;
  float landStartTime = 0;
  float landTime = 0.35f;
  float landAmt = 1.0f;
  float landValue = 0;
  float gunDown = 0;

  void start() override;
  void update() override;

  // `angle` reduced modulo 360 (keeping its sign), then clamped.
  static float ClampAngle(float angle, float min, float max);

  static void registerType(engine::TypeRegistry& r);

 private:
  void frameStep(float now);
  void modeToggle(float now);
  void enterThirdPerson();
  void scopeHandOver(float now);
  void resetCameraAngles();
  float followSmoothing(float now);
  void followPlayer(float now);
  void stanceOffset();
  void viewOrigin();
  void thirdPersonFrame(float now);
  void thirdPersonSetUp(float now);
  void traceDistance();
  // Where along the orbit line the camera stands: never ahead of its centre.
  float shownDistance() const { return std::max(0.0f, currentDistance + smoothedDistance); }
  void returnToFirstPerson(float now);
  void collideAndZoom(float now);
  void zoom(float now);
  bool freeOrbitApplies(float now) const;
  engine::Transform& freeOrbit();
  engine::Transform& pivotPlacement();
  void firstPersonFrame();
  void handBack(float now);
  void rollAndBob();
  void landingDip(float now);
  float AdjustLineOfSight(engine::Vec3 target, engine::Vec3 direction);

  engine::Transform& pivot() const;
  kit::Look& look() const;

  bool startedUp_ = false;
  // The third-person distance last written to the trace.
  float tracedDist_ = 0;
};

}  // namespace game
