/*
 * Builds a small live scene in which NPC tests run the real AI, navigation and physics with a
 * player who does nothing by himself. The constructor makes the floor, bakes the navmesh, and then
 * adds the player and the registry; a test adds NPCs, walls and routes as it needs them. Time
 * moves only when a test calls frames() or seconds(), always in steps of kFrame, so now() depends
 * on the frames run and not on the real clock. The scene owns everything created here, and the
 * fixture keeps plain pointers to the parts that tests change.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/Run.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/npc/AI.h"
#include "kit/BodyMovement.h"
#include "kit/CurrentWeapon.h"
#include "kit/NPCAttack.h"
#include "kit/NPCDamage.h"
#include "kit/NPCRegistry.h"
#include "kit/PlayerCamera.h"
#include "kit/WaypointGroup.h"
#include "kit/WeaponInventory.h"
#include "game/GameWorld.h"

namespace npctest {

// seconds() counts 60 frames to a second, so the two must be changed together.
constexpr float kFrame = 1.0f / 60;
inline const char* kController = "game/npc/data/npc.controller.json";
inline const char* kLine = "game/npc/data/line.wav";

// A 40 x 40 floor with a navmesh, the NPC Manager, a main camera with the
// player's camera part, a player with a body capsule and a weapon in hand
// (their own logic switched off, so tests set the values NPCs read), and
// NPCs made on demand. The player stands at the origin facing +z.
class NpcWorld : public ::testing::Test {
 protected:
  NpcWorld() {
    testworld::prepareGame(w);
    auto& floor = scene.createObject("Floor");
    // The box is 0.2 thick and centred at -0.1, which puts its top at exactly y = 0.
    floor.transform().setPosition({0, -0.1f, 0});
    floor.addComponent<engine::BoxCollider>().size = {40, 0.2f, 40};
    floor.addComponent<engine::NavWalkable>();
    // Must come after the floor has its collider and its NavWalkable, or there would be nothing to
    // bake. wall() does not bake again.
    scene.service<engine::Navigation>().bake();
    makePlayer();
    auto& mgr = scene.createObject("NPC Manager");
    registry = &mgr.addComponent<kit::NPCRegistry>();
  }

  void makePlayer() {
    player = &scene.createObject("Player");
    player->setTag("Player");
    auto& cc = player->addComponent<engine::CharacterController>();
    // Half of the height 1.8, so the capsule reaches from the object's origin at the feet up to
    // 1.8.
    cc.center = {0, 0.9f, 0};
    cc.radius = 0.3f;
    cc.height = 1.8f;
    capsule = &cc;
    body = &player->addComponent<kit::BodyMovement>();
    body->setEnabled(false);
    auto& hand = scene.createObject("Hand");
    inventory = &hand.addComponent<kit::WeaponInventory>();
    inventory->setEnabled(false);
    auto& gun = scene.createObject("Gun", &hand);
    weapon = &gun.addComponent<kit::CurrentWeapon>();
    weapon->setEnabled(false);
    // Linked by hand, as the inventory is switched off and does not choose a weapon itself.
    inventory->CurrentWeaponBehaviorComponent = weapon;
    auto& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>();
    auto& pc = cam.addComponent<kit::PlayerCamera>();
    pc.playerObj = player;
    pc.weaponObj = &hand;
  }

  // A fresh NPC: `setup` sets its fields before it is activated.
  template <class F> game::AI& npc(const std::string& name, engine::Vec3 at, F&& setup, float yaw = 0) {
    auto& o = scene.createObject(name);
    // Switched off before any part is added, so nothing starts until setup has run. A field
    // changed after activation can come too late, as with attackRange, whose value in effect is
    // the one from activation.
    o.setActive(false);
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, yaw, 0});
    o.addComponent<engine::NavMeshAgent>().radius = 0.3f;
    auto& cap = o.addComponent<engine::CapsuleCollider>();
    cap.center = {0, 0.9f, 0};
    cap.radius = 0.3f;
    cap.height = 1.8f;
    o.addComponent<engine::Animator>().controller = {kController};
    o.addComponent<kit::NPCAttack>();
    o.addComponent<kit::NPCDamage>();
    auto& ai = o.addComponent<game::AI>();
    setup(ai);
    o.setActive(true);
    return ai;
  }
  // Pass the yaw as a float, such as 90.0f. A plain 90 matches the template above better, would be
  // taken for the setup function, and does not compile.
  game::AI& npc(const std::string& name, engine::Vec3 at, float yaw = 0) {
    return npc(
        name, at, [](game::AI&) {}, yaw);
  }

  engine::Object& wall(const std::string& name, engine::Vec3 at, engine::Vec3 size) {
    auto& o = scene.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().size = size;
    // Hands the wall's position to physics at once, without waiting for a frame.
    scene.service<engine::Physics>().syncTransforms();
    return o;
  }

  kit::WaypointGroup& route(const std::string& name, std::initializer_list<engine::Vec3> points) {
    auto& g = scene.createObject(name);
    auto& group = g.addComponent<kit::WaypointGroup>();
    int i = 0;
    for (engine::Vec3 p : points) {
      // Points are named by position, so "Route" gives Route0, Route1 and so on, and wayPoints
      // keeps the order of the list.
      auto& wp = scene.createObject(name + std::to_string(i++), &g);
      wp.transform().setPosition(p);
      group.wayPoints.emplace_back(&wp);
    }
    return group;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame: 1.6 s gives 96 frames even if the float product falls
  // just under 96.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  float now() const { return static_cast<float>(w.scene->clock().time()); }

  // Must stay above scene, which is bound to w's scene when the fixture is built.
  engine::Run w{PH_TEST_DATA, ""};
  engine::Scene& scene = *w.scene;
  kit::NPCRegistry* registry = nullptr;
  engine::Object* player = nullptr;
  engine::CharacterController* capsule = nullptr;
  kit::BodyMovement* body = nullptr;
  kit::WeaponInventory* inventory = nullptr;
  kit::CurrentWeapon* weapon = nullptr;
};

}  // namespace npctest
