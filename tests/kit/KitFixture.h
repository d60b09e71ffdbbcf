#pragma once
// A run with the engine's physics and animation, the player built from the
// real kit parts and the main camera with CameraControl, as a gameplay
// scene sets them up:
//   Player (layer 8): CharacterController, InputState, BodyMovement, Player, AimAndBob
//   CameraPivot: Look, CameraAnimation
//     MainCamera: Camera, Animator, CameraControl
//       Hand: WeaponSway, WeaponInventory
//         Prop: CurrentWeapon
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/Run.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/camera/CameraControl.h"
#include "kit/AimAndBob.h"
#include "kit/BodyMovement.h"
#include "kit/CameraAnimation.h"
#include "kit/CurrentWeapon.h"
#include "kit/InputState.h"
#include "kit/Look.h"
#include "kit/Player.h"
#include "kit/WeaponInventory.h"
#include "kit/WeaponSway.h"
#include "game/GameWorld.h"

namespace kit::test {

inline constexpr float kFrame = 1.0f / 60;
inline constexpr int kPlayerLayer = 8;

class KitWorld : public ::testing::Test {
 protected:
  KitWorld() { testworld::prepareGame(w); }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.frame(dt);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
  float now() const { return static_cast<float>(scene.clock().time()); }
  engine::Input& input() { return scene.input(); }
  void press(const char* button) { input().press(button); }
  void hold(const char* button, bool down = true) { input().setButton(button, down); }
  void axis(const char* name, float v) { input().setAxis(name, v); }

  // A static box; `center` and `size` in world units.
  engine::Object& box(const std::string& name, engine::Vec3 center, engine::Vec3 size) {
    engine::Object& o = scene.createObject(name);
    o.transform().setPosition(center);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
  }
  // A 20 x 20 floor whose top is at y = 0.
  engine::Object& floor() { return box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }

  // The player with its feet at `feet`, and the camera rig.
  void buildPlayer(engine::Vec3 feet) {
    player = &scene.createObject("Player");
    player->setLayer(kPlayerLayer);
    player->transform().setPosition(feet);
    auto& capsule = player->addComponent<engine::CharacterController>();
    capsule.radius = 0.4f;
    player->addComponent<InputState>();
    body = &player->addComponent<BodyMovement>();
    kitPlayer = &player->addComponent<Player>();
    aim = &player->addComponent<AimAndBob>();

    pivot = &scene.createObject("CameraPivot");
    look = &pivot->addComponent<Look>();
    pivot->addComponent<CameraAnimation>();
    camera = &scene.createObject("MainCamera", pivot);
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    camera->addComponent<engine::Animator>().controller = {"camera.controller.json"};
    cam = &camera->addComponent<game::CameraControl>();
    cam->playerObj = player;
    cam->clipMask = ~((1 << engine::kIgnoreRaycastLayer) | (1 << kPlayerLayer));

    hand = &scene.createObject("Hand", camera);
    hand->transform().setLocalPosition({0.3f, -0.3f, 0.5f});
    sway = &hand->addComponent<WeaponSway>();
    inventory = &hand->addComponent<WeaponInventory>();
    prop = &scene.createObject("Prop", hand);
    weapon = &prop->addComponent<CurrentWeapon>();
    kitPlayer->weaponObj = hand;
  }

  // Presses the mode toggle and lets the press pass.
  void toThirdPerson() {
    press("Toggle Camera");
    frames(2);
  }

  engine::Run w{std::string(PH_TEST_DATA) + "/kit/data", ""};
  engine::Scene& scene = *w.scene;
  engine::Object* player = nullptr;
  engine::Object* pivot = nullptr;
  engine::Object* camera = nullptr;
  engine::Object* hand = nullptr;
  engine::Object* prop = nullptr;
  BodyMovement* body = nullptr;
  Player* kitPlayer = nullptr;
  AimAndBob* aim = nullptr;
  Look* look = nullptr;
  WeaponSway* sway = nullptr;
  WeaponInventory* inventory = nullptr;
  CurrentWeapon* weapon = nullptr;
  game::CameraControl* cam = nullptr;
};

}  // namespace kit::test
