/*
 * Moves the player's capsule each frame from input and publishes the outcome. The steps of update
 * depend on their order: the stance sets the capsule's height and the speed, fall settles the
 * vertical speed, one controller move applies both, and landAfter measures the real displacement.
 * The body is turned and the lean placed after that, from the new position. verticalSpeed_ and
 * airTop_ carry over between frames, and the grounded state that fall reads dates from before this
 * frame's move.
 */
#include "kit/BodyMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "kit/InputState.h"
#include "kit/PlayerCamera.h"

namespace kit {

namespace {
// Downward speed kept while grounded, so the feet follow slopes and the
// capsule steps down small ledges instead of floating off them.
constexpr float kGroundStick = 2.0f;
}  // namespace

void BodyMovement::start() {
  controller_ = &object().get<engine::CharacterController>();
  input_ = &object().get<InputState>();
  // The first drop is measured from the starting height, not from 0.
  airTop_ = transform().position().y;
  applyHeight();
}

engine::CharacterController& BodyMovement::capsule() const { return *controller_; }

void BodyMovement::update() {
  const float dt = clock().deltaTime();
  // landAfter divides by dt, so a frame without time must not get that far.
  if (dt <= 0) return;
  input_->refresh();
  changeStance();
  inputX = input_->moveX;
  // Needs forward input above 0.1, so walking sideways or backwards never sprints. The stance was
  // updated just before, so crouching ends a sprint in the same frame.
  sprintActive = input_->sprintHold && input_->moveY > 0.1f && !crouched && !prone && !swimming;
  const engine::Vec3 walk = wishMotion();
  fall(dt);
  const engine::Vec3 before = transform().position();
  controller_->move((walk + engine::Vec3(0, verticalSpeed_, 0)) * dt);
  landAfter(before, dt);
  face(walk, dt);
  lean(dt);
}

// "Prone" lies down or gets up (to a crouch when there is no room to
// stand); "Crouch" ducks, gets up from a crouch when there is room, and
// from prone rises to a crouch.
void BodyMovement::changeStance() {
  if (input_->pronePress) {
    // Must come before prone is flipped: it reads the old stance. Lying down clears crouched;
    // getting up sets it when the ceiling is too low.
    crouched = prone && !roomToStand();
    prone = !prone;
  }
  // Sees the result of a prone press in the same frame: both pressed while standing go through
  // prone and end in a crouch.
  if (input_->crouchPress) {
    if (prone) {
      prone = false;
      crouched = true;
    } else {
      crouched = !crouched || !roomToStand();
    }
  }
  applyHeight();
}

// Whether the capsule can grow back to standing height where it is.
bool BodyMovement::roomToStand() const {
  const float now = controller_->height;
  const float rise = standHeight - now;
  if (rise <= 0) return true;
  // The ray starts one radius below the capsule's top and ends at standing height. From prone with
  // a radius of 0.2 it starts at 0.3 and runs 1.3 + 0.2 = 1.5, up to 1.8.
  const engine::Vec3 top = transform().position() + engine::Vec3(0, now - controller_->radius, 0);
  return !scene().service<engine::Physics>().raycast(top, engine::kUp, rise + controller_->radius);
}

void BodyMovement::applyHeight() {
  const float h = prone ? proneHeight : crouched ? crouchHeight : standHeight;
  midPos = prone ? proneEyeHeight : crouched ? crouchEyeHeight : standEyeHeight;
  // A capsule cannot be shorter than its two round ends. The centre at half the height keeps the
  // feet at the object's origin in every stance.
  controller_->height = std::max(h, 2 * controller_->radius);
  controller_->center = engine::Vec3(0, controller_->height / 2, 0);
}

float BodyMovement::speed() const {
  if (prone) return proneSpeed;
  if (crouched) return crouchSpeed;
  return sprintActive ? sprintSpeed : walkSpeed;
}

// The joystick turned to the main camera's heading, in units per second.
engine::Vec3 BodyMovement::wishMotion() const {
  engine::Vec3 stick(input_->moveX, 0, input_->moveY);
  const float length = glm::length(stick);
  if (length < 1e-3f) return engine::Vec3(0);
  // Only longer input is shortened, so a diagonal (1, 1) is no faster than straight ahead, while a
  // stick at 0.5 still walks at half speed.
  if (length > 1) stick /= length;
  const engine::Camera* camera = engine::Camera::main(scene());
  // Only the heading is used, so looking up or down neither slows the walk nor lifts it. Without a
  // main camera the body's own heading serves.
  const float yaw = camera ? camera->transform().eulerAngles().y : transform().eulerAngles().y;
  return engine::fromEuler(0, yaw, 0) * stick * speed();
}

void BodyMovement::fall(float dt) {
  // The speed test keeps a jump alive if the capsule still counts as grounded while rising;
  // otherwise the rise would be replaced by the ground stick.
  if (controller_->isGrounded() && verticalSpeed_ <= 0) {
    verticalSpeed_ = -kGroundStick;
    if (input_->jumpPress && !crouched && !prone) {
      verticalSpeed_ = jumpSpeed;
      jumping = true;
    }
  } else {
    // With the default values a jump of 5.5 against a gravity of 20 rises for about 0.28 s and
    // peaks near 0.76 units.
    verticalSpeed_ -= gravity * dt;
  }
}

void BodyMovement::landAfter(engine::Vec3 before, float dt) {
  const engine::Vec3 after = transform().position();
  // Taken from the distance really covered, so pushing against a wall does not count as moving.
  velocity = (after - before) / dt;
  moving = glm::length(engine::flat(velocity)) > 0.1f;
  // A head against a ceiling ends the rise.
  if (verticalSpeed_ > 0 && after.y - before.y < 0.5f * verticalSpeed_ * dt) verticalSpeed_ = 0;
  if (controller_->isGrounded() && verticalSpeed_ <= 0) {
    jumping = false;
    fallingDistance = 0;
    airTop_ = after.y;
    return;
  }
  // Keeps the highest point since leaving the ground: a peak at 3 and feet now at 1 give a
  // fallingDistance of 2.
  airTop_ = std::max(airTop_, after.y);
  fallingDistance = airTop_ - after.y;
}

// First person: the body looks where the camera looks. Third person: it
// turns to face the way it walks.
void BodyMovement::face(engine::Vec3 motion, float dt) {
  const PlayerCamera* camera = PlayerCamera::onMainCamera(scene());
  const engine::Camera* view = engine::Camera::main(scene());
  if (camera && !camera->thirdPersonActive && view) {
    transform().setRotation(engine::fromEuler(0, view->transform().eulerAngles().y, 0));
    return;
  }
  // Without input the body keeps its heading; a zero vector also has no direction to normalize.
  if (glm::length(motion) < 1e-3f) return;
  const engine::Quat goal = engine::lookRotation(glm::normalize(motion));
  // At the default 720 degrees per second, a half turn takes 0.25 s.
  transform().setRotation(engine::rotateTowards(transform().rotation(), goal, turnSpeed * dt));
}

void BodyMovement::lean(float dt) {
  // Both keys held cancel out and bring the body upright. At the default leanSpeed of 4, going
  // from upright to a full lean takes 0.25 s.
  const float goal = (input_->leanRightHold ? 1.0f : 0.0f) - (input_->leanLeftHold ? 1.0f : 0.0f);
  leanAmt = engine::moveTowards(leanAmt, goal, leanSpeed * dt);
  leanPos = leanAmt * leanDistance;
  if (leanObj)
    leanObj->transform().setPosition(transform().position() + engine::Vec3(0, midPos, 0) +
                                     transform().right() * leanPos);
}

void BodyMovement::teleported() {
  // Speed and peak height from the old place are dropped; otherwise a move from height 10 down to
  // 0 would read as a fall of 10.
  verticalSpeed_ = 0;
  airTop_ = transform().position().y;
  fallingDistance = 0;
  if (PlayerCamera* camera = PlayerCamera::onMainCamera(scene()))
    camera->movingTime = static_cast<float>(clock().time());
}

void BodyMovement::registerType(engine::TypeRegistry& r) {
  r.add<BodyMovement>("BodyMovement")
      .field("walkSpeed", &BodyMovement::walkSpeed)
      .field("sprintSpeed", &BodyMovement::sprintSpeed)
      .field("crouchSpeed", &BodyMovement::crouchSpeed)
      .field("proneSpeed", &BodyMovement::proneSpeed)
      .field("jumpSpeed", &BodyMovement::jumpSpeed)
      .field("gravity", &BodyMovement::gravity)
      .field("standHeight", &BodyMovement::standHeight)
      .field("crouchHeight", &BodyMovement::crouchHeight)
      .field("proneHeight", &BodyMovement::proneHeight)
      .field("standEyeHeight", &BodyMovement::standEyeHeight)
      .field("crouchEyeHeight", &BodyMovement::crouchEyeHeight)
      .field("proneEyeHeight", &BodyMovement::proneEyeHeight)
      .field("camDampSpeed", &BodyMovement::camDampSpeed)
      .field("leanDistance", &BodyMovement::leanDistance)
      .field("leanSpeed", &BodyMovement::leanSpeed)
      .field("turnSpeed", &BodyMovement::turnSpeed)
      .field("mainObj", &BodyMovement::mainObj)
      .field("leanObj", &BodyMovement::leanObj)
      .field("leanCol", &BodyMovement::leanCol)
      .check([](BodyMovement& b) -> std::string {
        if (b.walkSpeed < 0 || b.sprintSpeed < 0 || b.crouchSpeed < 0 || b.proneSpeed < 0)
          return "speeds must not be negative";
        // Equal neighbouring heights pass, but a prone height of zero does not.
        if (b.proneHeight <= 0 || b.crouchHeight < b.proneHeight || b.standHeight < b.crouchHeight)
          return "heights must rise from prone to crouch to stand";
        return "";
      });
}

}  // namespace kit
