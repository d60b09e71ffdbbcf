#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "kit/NPCBrain.h"
#include "kit/NPCPlayerView.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class DebugDraw;
class NavMeshAgent;
}  // namespace engine

namespace kit {
class NPCAttack;
class NPCDamage;
class NPCRegistry;
}  // namespace kit

namespace game {

// A non-player character on the navigation mesh: it spawns onto the mesh,
// patrols its waypoint route or stands watch at home, sees and hears the
// player and hostile NPCs, chases and shoots them, follows the player on
// use and voices taunts, alerts and commands. Behaviour runs in passes of
// sequences (patrol, watch, attack); turning and the model's yaw run every
// frame. Every change of behaviour is traced as `npc` {obj, state, target}.
class AI : public kit::NPCBrain {
 public:
  // ---- references (taken at activation and on the first frame)
  engine::Ref<engine::Object> playerObj;
  engine::Ref<engine::Object> NPCMgrObj;
  engine::Ref<kit::NPCRegistry> NPCRegistryComponent;
  engine::Ref<kit::NPCAttack> NPCAttackComponent;
  engine::Ref<kit::NPCDamage> CharacterDamageComponent;
  engine::Ref<engine::NavMeshAgent> agent;
  std::vector<engine::Ref<engine::Collider>> colliders;
  engine::Ref<engine::Object> objectWithAnims;
  engine::Ref<engine::Animator> AnimatorComponent;
  // Kept for scenes that set them; the behaviour does not use them.
  engine::Ref<engine::Object> weaponObj;
  engine::Ref<kit::NPCDamage> TargetCharacterDamageComponent;

  // ---- movement
  float runSpeed = 6;
  float walkSpeed = 1;
  float pickNextDestDist = 2.5f;
  float idleYaw = 0, movingYaw = 0;
  float randomSpawnChance = 1;
  float walkAnimSpeed = 1, runAnimSpeed = 1, shootAnimSpeed = 1, animSpeed = 0;
  bool recycleNpcObjOnDeath = false;

  // ---- behaviour choices (huntPlayer, standWatch, waypointGroup,
  // firstWaypoint, walkOnPatrol, followPlayer, followOnUse live in the base)
  bool patrolOnce = false;
  bool orderedMove = false;
  bool leadPlayer = false, playerFollow = false, followed = false;
  bool drawDebugGizmos = false;

  // ---- factions and damage (the rest is in the base)
  bool damagedState = false;
  float lastDamageTime = 0;

  // ---- voice and footsteps
  engine::Ref<engine::AudioSource> vocalFx;
  float vocalVol = 0.7f;
  std::vector<engine::Asset> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1, runStepTime = 1;
  engine::Asset stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2, jokeFx, jokeFx2;
  int jokeActivate = 33;
  std::vector<engine::Asset> tauntSnds;
  float tauntDelay = 2, tauntChance = 0.5f, tauntVol = 0.7f;
  bool cancelAttackTaunt = false;
  std::vector<engine::Asset> alertSnds;
  float alertVol = 0.7f;

  // ---- perception and attack
  float attackRange = 30;
  float attackRangeAmt = 30;
  float listenRange = 30;
  float shootRange = 15;
  float delayShootTime = 0.35f;
  float shotDuration = 0;
  float randShotDelay = 0.75f;
  int searchMask = 0;
  bool targetVisible = false;
  bool heardTarget = false;
  float timeout = 0;
  bool cancelRotate = false;
  float lastVisibleTime = 0, targetRadius = 0;

  // ---- state (not scene fields; public so that tests can look in)
  engine::Vec3 upVec{0, 1, 0};
  engine::Ref<engine::AudioSource> footstepsFx;
  bool collisionState = false;
  float speedAmt = 1;
  float lastRunTime = 0;
  float yawAmt = 0;
  engine::Ref<engine::Object> curWayPoint;
  bool countBackwards = false;
  engine::Vec3 startPosition{0};
  float spawnTime = 0;
  bool animInit = false, animInitialized = false;
  float commandedTime = 0, talkedTime = 0;
  float stepInterval = 0;
  float jokePlaying = 0;
  int jokeCount = 0;
  float lastTauntTime = 0;
  bool alertTaunt = false;
  float shootAngle = 3;
  bool pursueTarget = false;
  bool sightBlocked = false;
  engine::Vec3 targetPos{0};
  float targetDistance = 0;
  engine::Vec3 targetDirection{0};
  std::vector<engine::RaycastHit> hits;
  bool attackFinished = true;
  bool turning = false;

  // The layers the sight ray hits: 0, 10, 11, 13 and 20.
  static constexpr int kSearchMask = 1059841;
  static constexpr const char* kNoNavmesh =
      "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
      "reposition NPC closer to navmesh.";

  void onEnable() override;
  void start() override;
  // Draws the overlay while the run's debug drawing is shown.
  void update() override;

  // ---- sequences and commands
  engine::Sequence SpawnNPC();
  engine::Sequence RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
  void CommandNPC() override;
  void GoToPosition(engine::Vec3 position, bool runToPos) override;
  void ChangeFaction(int factionChange);
  // Adds the overlay of this NPC to `out` when drawDebugGizmos is set.
  void drawGizmos(engine::DebugDraw& out);

  // ---- the kit's commands
  void startSpawn() override;
  void startRotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) override;
  void died() override;
  engine::Object* player() const override { return playerObj.get(); }
  void aimAtPlayer() override;

  // The player's values as they stand now.
  kit::NPCPlayerView playerView() const;
  // Last traced behaviour state.
  const std::string& behaviour() const { return state_; }

  static void registerType(engine::TypeRegistry& r);

 private:
  // Perception and movement steps, each in the file of its behaviour.
  void InitializeAnim();
  void CanSeeTarget();
  bool playerStep(const kit::NPCPlayerView& pv);
  void sightCheck(const kit::NPCPlayerView& pv);
  bool hearsPlayer(const kit::NPCPlayerView& pv, float d);
  bool perceptionStepStart();
  engine::Sequence Patrol();
  engine::Sequence StandWatch();
  engine::Object* PickNextWaypoint(int curWaypointNumber);
  void followMovement(bool initAnim);
  void stopStep();
  engine::Sequence AttackTarget();
  bool attackEnds(float dist);
  void attackVoice();
  engine::Sequence Shoot();
  void SearchTarget();
  void TravelToPoint(engine::Vec3 position);
  void SetSpeed(float speed);
  void setAnimState(int value);
  engine::Sequence UpdateModelYaw();
  engine::Sequence PlayFootSteps();
  void voice(const std::vector<engine::Asset>& clips, float volume);
  void voiceLine(const engine::Asset& clip);
  bool jokeIsPlaying() const;
  float clipLength(const engine::Asset& clip) const;
  void addAudioSources();
  void takeReferences();

  // Helpers shared by the steps.
  float now() const;
  bool isPlayerTarget() const;
  bool isLeanTarget(const kit::NPCPlayerView& pv) const;
  bool targetNpcLive() const;
  engine::Vec3 aimPoint() const;
  engine::Vec3 playerPosition() const;
  // Traces `state` with the object pursued (none by default) when either
  // changed.
  void trace(const char* state, const engine::Object* pursued = nullptr);

  engine::DebugDraw* debugDraw_ = nullptr;
  std::string state_;
  std::string tracedTarget_;
  // A new turn supersedes the one before it: an older turn that sees a
  // newer number ends without touching the flags.
  int turnNumber_ = 0;
  bool firstFrameDone_ = false;
};

}  // namespace game
