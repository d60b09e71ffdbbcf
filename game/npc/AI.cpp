/*
 * Sets an NPC up, chooses its first behaviour and answers questions about its target. onEnable
 * resets the state and starts SpawnNPC, which waits briefly, needs the agent on the navmesh, and
 * then hunts the player, patrols from a waypoint or stands watch. The behaviours run as sequences,
 * which died stops together. Helpers for aiming, tracing and animation share the target and state
 * fields.
 */
#include "game/npc/AI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "kit/NPCAttack.h"
#include "kit/NPCDamage.h"
#include "kit/NPCRegistry.h"
#include "kit/PlayerCamera.h"
#include "kit/WaypointGroup.h"

namespace game {

void AI::onEnable() {
  upVec = engine::kUp;
  startPosition = transform().position();
  timeout = 0;
  attackedTime = -16;
  // A 3 second clip gives -6, so at time 0 more than a clip's length has already passed since this
  // mark. Without a clip there is no length to load.
  if (!jokeFx.empty()) jokePlaying = -2 * clipLength(jokeFx);
  collisionState = false;
  addAudioSources();
  searchMask = kSearchMask;
  debugDraw_ = &scene().runState<engine::DebugDraw>();
  if (!objectWithAnims) objectWithAnims = &object();
  AnimatorComponent = objectWithAnims->getComponent<engine::Animator>();
  takeReferences();
  // Keeps the configured range, since hunting overwrites attackRange in SpawnNPC.
  attackRangeAmt = attackRange;
  setAnimState(0);
  // Running sequences are stopped first, so that a spawn still waiting from an earlier enable does
  // not go on beside the new one.
  if (!spawned) {
    stopAll();
    run(SpawnNPC());
  }
}

void AI::start() {
  NPCMgrObj = scene().find("NPC Manager");
  NPCRegistryComponent = NPCMgrObj ? NPCMgrObj->getComponent<kit::NPCRegistry>() : nullptr;
  if (NPCRegistryComponent) NPCRegistryComponent->join(*this);
  if (auto* cam = kit::PlayerCamera::onMainCamera(scene())) playerObj = cam->playerObj;
  agent = object().getComponent<engine::NavMeshAgent>();
  // One draw decides whether the NPC stays: a draw above the chance removes it, so a higher chance
  // keeps more of them.
  if (scene().random().value() > randomSpawnChance) scene().destroy(object());
}

void AI::update() {
  if (debugDraw_->shown()) drawGizmos(*debugDraw_);
}

void AI::addAudioSources() {
  auto make = [this](float volume) {
    auto& s = object().addComponent<engine::AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = 1;
    s.pitch = 1;
    s.dopplerLevel = 0;
    s.bypassEffects = s.bypassListenerEffects = s.bypassReverbZones = true;
    s.maxDistance = 10;
    s.rolloffMode = engine::Rolloff::Linear;
    s.volume = volume;
    return engine::Ref<engine::AudioSource>(&s);
  };
  footstepsFx = make(footStepVol);
  vocalFx = make(vocalVol);
}

void AI::takeReferences() {
  if (auto* cam = kit::PlayerCamera::onMainCamera(scene())) playerObj = cam->playerObj;
  NPCAttackComponent = object().getComponent<kit::NPCAttack>();
  CharacterDamageComponent = object().getComponent<kit::NPCDamage>();
  // This runs again on each enable; without clearing, the colliders would be listed twice.
  colliders.clear();
  for (auto* c : object().getComponentsInChildren<engine::Collider>(true)) colliders.emplace_back(c);
}

engine::Sequence AI::SpawnNPC() {
  co_await engine::wait(0.1);
  agent = object().getComponent<engine::NavMeshAgent>();
  agent->setEnabled(false);
  agent->setEnabled(true);
  agent->speed = runSpeed;
  agent->acceleration = 60;
  // The agent gets one more frame to reach the navmesh. If it fails, the sequence ends here with
  // no behaviour started and spawnTime not set.
  if (!agent->isOnNavMesh()) {
    co_await engine::nextFrame();
    if (!agent->isOnNavMesh()) {
      scene().log().line(kNoNavmesh);
      trace("idle");
      co_return;
    }
  }
  spawnTime = now();
  run(PlayFootSteps());
  // Needed just when the animated model is a separate object; onEnable falls back to this object
  // when none is given.
  if (objectWithAnims.get() != &object()) run(UpdateModelYaw());
  if (huntPlayer) {
    factionNum = 2;
    // Must come before aimPoint, which reads the target and its eye height.
    aimAtPlayer();
    lastVisibleTargetPosition = aimPoint();
    attackRange = 2048;
    run(AttackTarget());
    speedAmt = runSpeed;
    TravelToPoint(playerPosition());
    co_return;
  }
  engine::Object* first = nullptr;
  if (!standWatch && waypointGroup) {
    const auto& points = waypointGroup->wayPoints;
    // Waypoints count from 1: firstWaypoint 1 is points[0]. A 0 or a number past the end leaves
    // first null, and the NPC stands watch.
    int i = firstWaypoint - 1;
    if (i >= 0 && i < static_cast<int>(points.size())) first = points[i].get();
  }
  if (first) {
    curWayPoint = first;
    speedAmt = runSpeed;
    // The first waypoint replaces the place noted in onEnable as the start.
    startPosition = first->transform().position();
    TravelToPoint(startPosition);
    run(Patrol());
    co_return;
  }
  TravelToPoint(startPosition);
  run(StandWatch());
}

void AI::InitializeAnim() {
  // The first call sets both flags and the second clears animInit; from then on it stays false
  // here, because animInitialized remains set.
  if (animInit || animInitialized) {
    animInit = false;
  } else {
    animInit = true;
    animInitialized = true;
  }
}

void AI::startSpawn() { run(SpawnNPC()); }

void AI::startRotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  // Raised before the sequence starts, so turnNumber_ already has its new value when RotateTowards
  // begins.
  ++turnNumber_;
  run(RotateTowards(position, rotationSpeed, turnTimer, attacking));
}

void AI::died() {
  trace("dead");
  stopAll();
  // The agent follows its path on its own, so ending the sequences is not enough to halt it.
  if (agent && agent->isActiveAndEnabled()) agent->setStopped(true);
}

void AI::aimAtPlayer() {
  target = playerObj;
  // A quarter of the capsule's height: a capsule of 2 puts the aim 0.5 from the target's position.
  targetEyeHeight = 0.25f * playerView().capsuleHeight;
}

// The camera takes the player's weapon holder on its own first frame, which
// may come after this NPC's activation: it is looked up when needed.
kit::NPCPlayerView AI::playerView() const {
  const kit::PlayerCamera* cam = kit::PlayerCamera::onMainCamera(scene());
  return kit::NPCPlayerView::read(playerObj.get(), cam ? cam->weaponObj.get() : nullptr);
}

float AI::now() const { return static_cast<float>(clock().time()); }

// The first test keeps an empty target from matching an empty playerObj.
bool AI::isPlayerTarget() const { return target && target == playerObj; }

bool AI::isLeanTarget(const kit::NPCPlayerView& pv) const { return target && pv.leanObj && target.get() == pv.leanObj; }

bool AI::targetNpcLive() const { return TargetAIComponent && TargetAIComponent->enabled(); }

// Needs a target. The offset runs along the target's own up axis, so the point leans with it.
engine::Vec3 AI::aimPoint() const {
  const engine::Transform& t = target->transform();
  return t.position() + t.up() * targetEyeHeight;
}

engine::Vec3 AI::playerPosition() const { return playerObj->transform().position(); }

float AI::clipLength(const engine::Asset& clip) const {
  auto c = scene().content().asset<engine::AudioClip>(
      clip.path, [&](const std::filesystem::path& file) { return engine::AudioClip::load(file, clip.path); });
  return static_cast<float>(c->length());
}

void AI::trace(const char* state, const engine::Object* pursued) {
  std::string who = pursued ? pursued->name() : std::string();
  // Callers may repeat a state freely: an event goes out just when the state or the target's name
  // changes. An empty name stands for no target and is traced as null.
  if (state_ == state && tracedTarget_ == who) return;
  state_ = state;
  tracedTarget_ = who;
  if (who.empty()) scene().trace().emit("npc", {{"obj", object().name()}, {"state", state_}, {"target", nullptr}});
  else scene().trace().emit("npc", {{"obj", object().name()}, {"state", state_}, {"target", who}});
}

void AI::setAnimState(int value) {
  if (AnimatorComponent) AnimatorComponent->setInteger("AnimState", value);
}

}  // namespace game
