#include "game/camera/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "kit/AimAndBob.h"
#include "kit/BodyMovement.h"
#include "kit/CameraAnimation.h"
#include "kit/CurrentWeapon.h"
#include "kit/InputState.h"
#include "kit/Look.h"
#include "kit/Player.h"
#include "kit/PlayerCharacter.h"
#include "kit/WeaponInventory.h"
#include "kit/WeaponSway.h"
#include "kit/WorldRecentre.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kMinOrbit = 1e-3f;
}

void CameraControl::start() {
  myTransform = &transform();
  if (!playerObj) throw engine::ContentError("CameraControl on '" + object().path() + "': playerObj is not set");
  playerObjTransform = &playerObj->transform();
  engine::Camera* main = engine::Camera::main(scene());
  if (!main) throw engine::ContentError("CameraControl on '" + object().path() + "': the scene has no main camera");
  mainCameraTransform = &main->transform();
  FPSPlayerComponent = &playerObj->get<kit::Player>();
  weaponObj = FPSPlayerComponent->weaponObj;
  engine::Object* parent = object().parent();
  if (!parent) throw engine::ContentError("CameraControl on '" + object().path() + "': the camera has no pivot parent");
  MouseLookComponent = &parent->get<kit::Look>();
  GunSwayComponent = &weaponObj->get<kit::WeaponSway>();
  FPSWalkerComponent = &playerObj->get<kit::BodyMovement>();
  IronsightsComponent = &playerObj->get<kit::AimAndBob>();
  CamAndWeapAnimsComponent = &parent->get<kit::CameraAnimation>();
  PlayerWeaponsComponent = &weaponObj->get<kit::WeaponInventory>();
  InputComponent = &playerObj->get<kit::InputState>();
  WorldRecenterComponent = playerObj->getComponent<kit::WorldRecentre>();
  AnimatorComponent = &object().get<engine::Animator>();
  currentDistance = 0;
  zoomDistance = 0;
  offsetAmt = offset;
  startedUp_ = true;
}

void CameraControl::update() {
  // A start-up that met missing content was reported once; the camera stays put.
  if (!startedUp_) return;
  const engine::Clock& c = clock();
  const float now = static_cast<float>(c.time());
  if (c.timeScale() > 0 && c.deltaTime() > 0 && c.smoothDeltaTime() > 0 && now > 0) frameStep(now);
  landingDip(now);
}

void CameraControl::frameStep(float now) {
  CurrentWeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
  // This frame's controls, even when the camera runs before the player.
  InputComponent->refresh();
  modeToggle(now);
  scopeHandOver(now);
  resetCameraAngles();
  followPlayer(now);
  stanceOffset();
  viewOrigin();
  if (thirdPersonActive) thirdPersonFrame(now);
  else firstPersonFrame();
}

// A press in first person starts third person at once and is no tap; a
// quick release of a press that began in third person is a tap and starts
// the return; a hold orbits freely.
void CameraControl::modeToggle(float now) {
  if (!allowThirdPerson) return;
  const kit::InputState& in = *InputComponent;
  if (in.toggleCameraDown) {
    tpPressTime = now;
    tpPressState = false;
    if (!thirdPersonActive) {
      tpPressState = true;
      enterThirdPerson();
    }
  }
  if (in.toggleCameraHold) {
    if (now > tpPressTime + 0.2f && !FPSPlayerComponent->zoomed) rotating = true;
    return;
  }
  if (now < tpPressTime + 30 * clock().deltaTime() && !tpPressState) {
    if (!thirdPersonActive) {
      enterThirdPerson();
    } else if (allowFirstPerson && !tpSwitching) {
      tpSwitching = true;
    }
  }
  rotating = false;
  if (idleRotating) rotated = false;
  tpPressState = true;
}

// A return that ended on this press's frame has not handed the view back
// yet (tpState still set): third person then starts from the beginning,
// not at the distance 0 the return left.
void CameraControl::enterThirdPerson() {
  thirdPersonActive = true;
  tpState = false;
}

// A prop with a first-person scope leaves third person while it is aimed
// and comes back to it when aiming ends.
void CameraControl::scopeHandOver(float now) {
  const kit::CurrentWeapon& weapon = *CurrentWeaponBehaviorComponent;
  if (!weapon.fpZoomForTp) {
    tpScopeState = false;
    return;
  }
  const bool zoomed = FPSPlayerComponent->zoomed;
  if (zoomed && thirdPersonActive && PlayerWeaponsComponent->switchTime + weapon.readyTimeAmt < now) {
    thirdPersonActive = false;
    tpScopeState = true;
  }
  if (tpScopeState && !zoomed) {
    tpScopeState = false;
    thirdPersonActive = true;
  }
}

void CameraControl::resetCameraAngles() {
  if (AnimatorComponent->normalizedTime() > 0.99f) CameraAnglesAnim = Vec3(0);
}

// The smoothing time of the follow point: none just after a forced move,
// a tiny one while the player hangs somewhere unusual, else camSmoothSpeed.
float CameraControl::followSmoothing(float now) {
  const float dt = clock().deltaTime();
  if (WorldRecenterComponent && now < WorldRecenterComponent->worldRecenterTime + 0.1f * clock().timeScale()) {
    tempLerpPos = playerObjTransform->position();
    return lerpSpeedAmt;
  }
  if (now < movingTime + 0.75f) {
    lerpSpeedAmt = 0;
    return 0;
  }
  const engine::Object* parent = playerObj->parent();
  const engine::Object* mainObj = FPSWalkerComponent->mainObj.get();
  const bool seated = FPSPlayerComponent->rootDetach ? parent == nullptr : (parent != nullptr && parent == mainObj);
  lerpSpeedAmt = engine::moveTowards(lerpSpeedAmt, seated ? camSmoothSpeed : 0.01f, dt);
  return lerpSpeedAmt;
}

void CameraControl::followPlayer(float now) {
  const float smoothDt = clock().smoothDeltaTime();
  const kit::BodyMovement& body = *FPSWalkerComponent;
  targetPos = playerObjTransform->position();
  if (!thirdPersonActive) targetPos += playerObjTransform->right() * body.leanPos;
  const float smoothing = followSmoothing(now);
  tempLerpPos = engine::smoothDamp(tempLerpPos, targetPos, dampVel, smoothing, smoothDt);
  dampOrg = engine::smoothDamp(dampOrg, body.midPos, dampVelocity, body.camDampSpeed, smoothDt);
}

void CameraControl::stanceOffset() {
  const kit::BodyMovement& body = *FPSWalkerComponent;
  float k = 0;
  if (body.crouched && body.moving) k = 0.5f;
  else if (body.prone) k = -0.7f;
  else if (body.swimming && FPSPlayerComponent->zoomed) k = -0.3f;
  stancePos = offsetAmt.y * k;
  stancePosAmt = engine::lerp(stancePosAmt, stancePos, 4 * clock().deltaTime());
}

void CameraControl::viewOrigin() {
  if (thirdPersonActive) {
    camPos = tempLerpPos + playerObjTransform->up() * stancePosAmt;
    return;
  }
  const engine::Vec2 anim = CamAndWeapAnimsComponent->camPosAnim;
  const engine::Vec2 bob = IronsightsComponent->camPositionBobAmt;
  // The bob's height goes along the world vertical, not the player's up.
  camPos = tempLerpPos + playerObjTransform->right() * (anim.x * bob.x) + Vec3(0, dampOrg + anim.y * bob.y, 0);
}

void CameraControl::thirdPersonFrame(float now) {
  const engine::Clock& c = clock();
  const float smoothDt = c.smoothDeltaTime();
  kit::Look& lookAt = look();
  if (!tpState) thirdPersonSetUp(now);
  weaponObj->transform().setRotation(myTransform->rotation());
  lookAt.thirdPerson = true;
  horizontal = lookAt.rotationX;
  vertical = ClampAngle(lookAt.rotationY + lookAt.recoilY, verticalMin, verticalMax);
  horizontal = ClampAngle(horizontal, -360, 360);
  smoothedDistance = engine::lerp(smoothedDistance, zoomDistance, 9 * smoothDt);
  const Vec3 up = playerObjTransform->up();
  targetPos2 = camPos + up * offsetAmt.y * 1.25f;
  // Dividing by the time scale keeps the turn rate steady in slow motion.
  camRotation = engine::slerp(camRotation, engine::fromEuler(-vertical, horizontal, 0),
                              smoothDt * 0.35f * 60 / c.timeScale());
  // Behind the pivot, and at distance smoothedDistance exactly offsetAmt.x
  // to the orbit's left. Closer than kMinOrbit the side offset would blow
  // up; the direction of the last frame stands.
  if (smoothedDistance > kMinOrbit) direction = camRotation * Vec3(-offsetAmt.x / smoothedDistance, 0, -1);
  if (tpSwitching) returnToFirstPerson(now);
  else collideAndZoom(now);
  engine::Transform& placed = freeOrbitApplies(now) ? freeOrbit() : pivotPlacement();
  // A wall close behind makes the correction outrun the distance while the
  // view pulls back; the camera then stays at the orbit's centre instead of
  // going ahead of the player, through whatever stands in front of him.
  placed.setPosition(camPos + direction * shownDistance() + up * offsetAmt.y);
  traceDistance();
  if (!FPSWalkerComponent->moving) {
    IronsightsComponent->side = 0;
    IronsightsComponent->raise = 0;
  }
}

void CameraControl::thirdPersonSetUp(float now) {
  kit::Look& lookAt = look();
  lookAt.playerMovedTime = now;
  lookAt.rotationX = pivot().eulerAngles().y;
  camRotation = pivot().rotation();
  currentDistance = 0;
  zoomDistance = 0.65f * maxZoom;
  smoothedDistance = tpModeSwitchZoomDist - (FPSWalkerComponent->sprintActive ? 0.35f : 0.2f);
  GunSwayComponent->setEnabled(false);
  tpState = true;
  tracedDist_ = shownDistance();
  scene().trace().emit("camera", {{"mode", "third"}});
}

// Outside checks follow the third-person distance along the orbit line
// without a line per frame: only moves of more than 0.1 are told.
void CameraControl::traceDistance() {
  const float dist = shownDistance();
  if (std::abs(dist - tracedDist_) <= 0.1f) return;
  tracedDist_ = dist;
  scene().trace().emit("camera", {{"mode", "third"}, {"dist", dist}});
}

void CameraControl::returnToFirstPerson(float now) {
  const float t = 6 * clock().smoothDeltaTime();
  offsetAmt.x = engine::lerp(offsetAmt.x, 0, t);
  offsetAmt.y = engine::lerp(offsetAmt.y, fpZoomHeadHeight, t);
  zoomDistance = tpModeSwitchZoomDist;
  currentDistance = engine::smoothDamp(currentDistance, 0, distanceVelocity, 0.075f, clock().deltaTime());
  if (smoothedDistance >= tpModeSwitchZoomDist + 0.2f) return;
  smoothedDistance = targetDistance = currentDistance = zoomDistance = 0;
  if (PlayerCharacterComponent) PlayerCharacterComponent->tpswitchTime = now;
  thirdPersonActive = false;
  tpSwitching = false;
}

// The camera never lags more than 0.5 behind a closer obstacle and eases
// back out when it is gone.
void CameraControl::collideAndZoom(float now) {
  targetDistance = AdjustLineOfSight(targetPos2, direction);
  currentDistance = std::min(targetDistance + 0.5f, engine::smoothDamp(currentDistance, targetDistance,
                                                                       distanceVelocity, 0.15f, clock().deltaTime()));
  const float t = 6 * clock().smoothDeltaTime();
  offsetAmt.x = engine::lerp(offsetAmt.x, offset.x, t);
  offsetAmt.y = engine::lerp(offsetAmt.y, offset.y, t);
  zoom(now);
}

// Aiming pulls the view in to minZoom once the prop is ready (a melee prop
// keeps the distance) and gives the old distance back afterwards; while the
// toggle is held the zoom axis moves it, 5 units per unit of axis and frame.
void CameraControl::zoom(float now) {
  const kit::CurrentWeapon& weapon = *CurrentWeaponBehaviorComponent;
  if (FPSPlayerComponent->zoomed) {
    if (!zoomState) {
      zoomState = true;
      previousZoomDist = zoomDistance;
    }
    if (now > PlayerWeaponsComponent->switchTime + weapon.readyTimeAmt && weapon.meleeSwingDelay == 0)
      zoomDistance = minZoom;
    return;
  }
  if (zoomState) {
    zoomState = false;
    zoomDistance = previousZoomDist;
  }
  if (rotating)
    zoomDistance = std::clamp(zoomDistance - 5 * scene().input().getAxis("Mouse Scroll Wheel"), minZoom, maxZoom);
}

bool CameraControl::freeOrbitApplies(float now) const {
  if (rotating) return true;
  const kit::InputState& in = *InputComponent;
  return in.moveX == 0 && in.moveY == 0 && !in.fireHold && !in.grenadeHold && !in.meleePress &&
         now >= CurrentWeaponBehaviorComponent->releaseTimer + 0.1f && !PlayerWeaponsComponent->offhandThrowActive &&
         !constantLooking && !FPSPlayerComponent->zoomed;
}

// The camera turns around the player; the pivot keeps its heading.
engine::Transform& CameraControl::freeOrbit() {
  const kit::InputState& in = *InputComponent;
  if (angleState) {
    pivot().setRotation(myTransform->rotation());
    angleState = false;
  }
  if (rotating && (in.moveX != 0 || in.moveY != 0)) {
    rotated = true;
    idleRotating = false;
  } else {
    idleRotating = true;
  }
  look().tpIdleCamRotate = true;
  myTransform->setRotation(camRotation);
  return *myTransform;
}

// The pivot turns with the orbit and the camera rides on it.
engine::Transform& CameraControl::pivotPlacement() {
  if (!angleState) {
    if (rotated) {
      look().rotationX = pivot().eulerAngles().y;
      rotated = false;
    }
    myTransform->setPosition(pivot().position());
    myTransform->setRotation(pivot().rotation());
    angleState = true;
  }
  idleRotating = false;
  look().tpIdleCamRotate = false;
  pivot().setRotation(camRotation);
  return pivot();
}

void CameraControl::firstPersonFrame() {
  if (tpState) handBack(static_cast<float>(clock().time()));
  rollAndBob();
}

// The look takes over from where the orbit left the view.
void CameraControl::handBack(float now) {
  kit::Look& lookAt = look();
  lookAt.playerMovedTime = now;
  lookAt.setEnabled(false);
  pivot().setRotation(engine::fromEuler(-vertical, horizontal, 0));
  myTransform->setRotation(pivot().rotation());
  lookAt.setEnabled(true);
  lookAt.rotationX = horizontal;
  lookAt.rotationY = vertical;
  lookAt.horizontalDelta = lookAt.recoilY = lookAt.recoilX = 0;
  lookAt.xQuaternion = lookAt.yQuaternion = lookAt.originalRotation = engine::Quat(1, 0, 0, 0);
  GunSwayComponent->setEnabled(true);
  GunSwayComponent->localRaise = 0;
  GunSwayComponent->localSide = 0;
  tpState = false;
  scene().trace().emit("camera", {{"mode", "first"}});
}

// The camera's own rotation returns to level at returnSpeedAmt, and each
// frame gets the bob, the animation angles and the lean, strafe and look
// roll added on top.
void CameraControl::rollAndBob() {
  const engine::Clock& c = clock();
  const float dt = c.deltaTime();
  const kit::AimAndBob& aim = *IronsightsComponent;
  const kit::BodyMovement& body = *FPSWalkerComponent;
  pivot().setPosition(camPos);
  myTransform->setPosition(camPos);
  look().thirdPerson = false;
  if (c.sceneTime() < 1) returnSpeedAmt = 32;
  else returnSpeedAmt = viewUnderwater ? aim.rollReturnSpeedSwim : aim.rollReturnSpeed;
  const float scale = c.timeScale();
  if (body.sprintActive) {
    rollAmt = aim.sprintStrafeRoll;
    lookRollAmt = (1 - scale) * -1000 * aim.btLookRoll;
  } else {
    rollAmt = aim.walkStrafeRoll;
    if (viewUnderwater) lookRollAmt = -100 * aim.swimLookRoll;
    else if (scale < 1) lookRollAmt = (1 - scale) * -500 * aim.btLookRoll;
    else lookRollAmt = -100 * aim.lookRoll;
  }
  myTransform->setLocalRotation(
      engine::slerp(myTransform->localRotation(), engine::Quat(1, 0, 0, 0), dt * returnSpeedAmt));
  deltaAmt = 75 * std::clamp(dt, 0.0f, 1.0f);
  const Vec3 e = myTransform->localEulerAngles();
  const Vec3 anim = CamAndWeapAnimsComponent->camAngleAnim;
  const Vec3 bob = aim.camAngleBobAmt;
  const float settle = dt * returnSpeedAmt;
  const float p = e.x - anim.y * bob.y * deltaAmt + deltaAmt * CameraAnglesAnim.x;
  const float y = e.y - anim.x * bob.x * deltaAmt + deltaAmt * CameraAnglesAnim.y;
  const float r = e.z - anim.z * bob.z * deltaAmt + deltaAmt * CameraAnglesAnim.z - 3 * body.leanAmt * settle -
                  body.inputX * rollAmt * settle - aim.side * lookRollAmt * settle;
  tempCamAngles = engine::fromEuler(p, y, r);
  myTransform->setLocalRotation(tempCamAngles);
}

// A short dip of the view after touching ground, handed to the hand as
// jumpAmt. It runs every frame, also while the clock stands still.
void CameraControl::landingDip(float now) {
  const kit::BodyMovement& body = *FPSWalkerComponent;
  if (body.fallingDistance < 1.25f && !body.jumping) {
    if (!landState) {
      landStartTime = now;
      landState = true;
    }
  } else if (landState && landStartTime + landTime < now) {
    landState = false;
  }
  if (now < landStartTime + landTime) {
    const float step = landAmt * std::min(0.1f, clock().deltaTime());
    landValue += now > landStartTime + 0.5f * landTime ? step : -step;
  } else {
    landValue = 0;
  }
  gunDown = landValue * (FPSPlayerComponent->zoomed ? 0.1f : 0.3f);
  IronsightsComponent->jumpAmt = now > movingTime + 0.75f ? gunDown : 0;
}

// The correction that brings the view in front of whatever blocks the line
// from `target` along `dir`; things tagged "Usable" or "NoHitMark" never
// block, and nothing behind them counts.
float CameraControl::AdjustLineOfSight(Vec3 target, Vec3 dir) {
  // No way to look or no length to look along: nothing can block.
  if (glm::length(dir) < 1e-6f || zoomDistance <= 0) return 0;
  auto hit = scene().service<engine::Physics>().sphereCast(target, sphereSizeTpCol, glm::normalize(dir), zoomDistance,
                                                           static_cast<std::uint32_t>(clipMask));
  if (!hit) return 0;
  const engine::Object& blocker = hit->object();
  if (blocker.compareTag("Usable") || blocker.compareTag("NoHitMark")) return 0;
  return hit->distance - zoomDistance + rayTestPadding;
}

float CameraControl::ClampAngle(float angle, float min, float max) {
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

engine::Transform& CameraControl::pivot() const {
  engine::Object* parent = object().parent();
  if (!parent) throw engine::ContentError("CameraControl on '" + object().path() + "': the camera has no pivot parent");
  return parent->transform();
}

kit::Look& CameraControl::look() const { return *MouseLookComponent; }

void CameraControl::registerType(engine::TypeRegistry& r) {
  r.add<CameraControl>("CameraControl")
      .field("playerObj", &CameraControl::playerObj)
      .field("allowThirdPerson", &CameraControl::allowThirdPerson)
      .field("allowFirstPerson", &CameraControl::allowFirstPerson)
      .field("constantLooking", &CameraControl::constantLooking)
      .field("camSmoothSpeed", &CameraControl::camSmoothSpeed)
      .field("offset", &CameraControl::offset)
      .field("minZoom", &CameraControl::minZoom)
      .field("maxZoom", &CameraControl::maxZoom)
      .field("verticalMin", &CameraControl::verticalMin)
      .field("verticalMax", &CameraControl::verticalMax)
      .field("sphereSizeTpCol", &CameraControl::sphereSizeTpCol)
      .field("rayTestPadding", &CameraControl::rayTestPadding)
      .field("fpZoomHeadHeight", &CameraControl::fpZoomHeadHeight)
      .field("tpModeSwitchZoomDist", &CameraControl::tpModeSwitchZoomDist)
      .field("clipMask", &CameraControl::clipMask)
      .field("viewUnderwater", &CameraControl::viewUnderwater)
      .field("movingTime", &CameraControl::movingTime)
      .field("CameraAnglesAnim", &CameraControl::CameraAnglesAnim)
      .field("zoomDistance", &CameraControl::zoomDistance)
      .field("currentDistance", &CameraControl::currentDistance)
      .check([](CameraControl& c) -> std::string {
        if (c.minZoom > c.maxZoom) return "minZoom must not exceed maxZoom";
        if (c.verticalMin > c.verticalMax) return "verticalMin must not exceed verticalMax";
        return "";
      });
}

}  // namespace game
