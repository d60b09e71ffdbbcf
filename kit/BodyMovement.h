#pragma once
#include "engine/core/Object.h"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine

namespace kit {

class InputState;

// Walks the player's capsule (the CharacterController on the same object,
// its origin at the feet) under the movement joystick, relative to where
// the main camera looks: walk, sprint, crouch, prone, jump and gravity;
// the capsule slides along walls and climbs steps up to its stepOffset.
// It publishes the stance and motion values that the camera, the weapon
// parts and NPCs read. Speeds are units per second, heights units above
// the feet.
class BodyMovement : public engine::Component {
 public:
  // Settings.
  float walkSpeed = 4.0f;
  float sprintSpeed = 7.0f;
  float crouchSpeed = 2.0f;
  float proneSpeed = 1.0f;
  float jumpSpeed = 5.5f;
  float gravity = 20.0f;
  float standHeight = 1.8f, crouchHeight = 1.1f, proneHeight = 0.5f;
  float standEyeHeight = 1.6f, crouchEyeHeight = 0.9f, proneEyeHeight = 0.35f;
  // Smoothing time the camera uses for the view height.
  float camDampSpeed = 0.1f;
  // How far the eye moves sideways at full lean, and how fast the lean goes.
  float leanDistance = 0.4f;
  float leanSpeed = 4.0f;
  // Degrees per second the body turns to face its way in third person.
  float turnSpeed = 720.0f;
  // The object the player normally hangs under when the player's rootDetach
  // is false (a vehicle, a moving platform); may be empty.
  engine::Ref<engine::Object> mainObj;
  // Optional: an object kept at the leaning eye (NPCs aim at it while the
  // player peeks round a corner) and the collider on it.
  engine::Ref<engine::Object> leanObj;
  engine::Ref<engine::Collider> leanCol;

  // Published state.
  float leanAmt = 0;          // -1 full left .. 1 full right
  float leanPos = 0;          // sideways eye offset, leanAmt x leanDistance
  float midPos = 1.6f;        // eye height above the feet for the stance
  float inputX = 0;           // sideways movement input, -1..1
  float fallingDistance = 0;  // dropped since the highest point in the air; 0 on ground
  bool crouched = false, prone = false;
  bool swimming = false;  // written by water volumes
  bool moving = false;    // walking at more than 0.1 units per second
  bool sprintActive = false;
  bool jumping = false;      // from the jump until the feet touch ground
  float dropTime = -10.0f;   // game time the player last dropped a carried object
  engine::Vec3 velocity{0};  // of the last frame's move

  void start() override;
  void update() override;
  // A forced move: the camera must not smooth its way to the new place.
  void teleported() override;

  engine::CharacterController& capsule() const;

  static void registerType(engine::TypeRegistry& r);

 private:
  void changeStance();
  bool roomToStand() const;
  void applyHeight();
  float speed() const;
  engine::Vec3 wishMotion() const;
  void fall(float dt);
  void landAfter(engine::Vec3 before, float dt);
  void face(engine::Vec3 motion, float dt);
  void lean(float dt);

  engine::Ref<engine::CharacterController> controller_;
  engine::Ref<InputState> input_;
  float verticalSpeed_ = 0;
  float airTop_ = 0;
};

}  // namespace kit
