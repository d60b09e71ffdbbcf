// The NPC component's scene fields and operations by their names.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/npc/AI.h"
#include "kit/NPCAttack.h"
#include "kit/NPCDamage.h"
#include "kit/NPCRegistry.h"
#include "kit/NPCSpawner.h"
#include "kit/WaypointGroup.h"

namespace game {

namespace {

// Takes the builder by reference, so the fields join the one AI entry that registerType opened.
// The compiler checks the member pointer but not the string: after a member is renamed the string
// stays as it was, and whatever looks the field up by name depends on the string.
void registerReferences(engine::TypeBuilder<AI>& t) {
  t.field("playerObj", &AI::playerObj)
      .field("objectWithAnims", &AI::objectWithAnims)
      .field("weaponObj", &AI::weaponObj)
      .field("waypointGroup", &AI::waypointGroup);
}

// The group is one chained statement that ends at the semicolon after recycleNpcObjOnDeath, so a
// new field goes before that semicolon.
void registerMovement(engine::TypeBuilder<AI>& t) {
  t.field("runSpeed", &AI::runSpeed)
      .field("walkSpeed", &AI::walkSpeed)
      .field("pickNextDestDist", &AI::pickNextDestDist)
      .field("idleYaw", &AI::idleYaw)
      .field("movingYaw", &AI::movingYaw)
      .field("randomSpawnChance", &AI::randomSpawnChance)
      .field("walkAnimSpeed", &AI::walkAnimSpeed)
      .field("runAnimSpeed", &AI::runAnimSpeed)
      .field("shootAnimSpeed", &AI::shootAnimSpeed)
      .field("animSpeed", &AI::animSpeed)
      .field("recycleNpcObjOnDeath", &AI::recycleNpcObjOnDeath);
}

// Several names here are close to each other, such as followPlayer, playerFollow and followed.
// They are separate members, and a string paired with the wrong one would still compile, so
// compare both halves of a line when changing it.
void registerChoices(engine::TypeBuilder<AI>& t) {
  t.field("spawned", &AI::spawned)
      .field("huntPlayer", &AI::huntPlayer)
      .field("standWatch", &AI::standWatch)
      .field("firstWaypoint", &AI::firstWaypoint)
      .field("patrolOnce", &AI::patrolOnce)
      .field("walkOnPatrol", &AI::walkOnPatrol)
      .field("followPlayer", &AI::followPlayer)
      .field("followOnUse", &AI::followOnUse)
      .field("orderedMove", &AI::orderedMove)
      .field("leadPlayer", &AI::leadPlayer)
      .field("playerFollow", &AI::playerFollow)
      .field("followed", &AI::followed)
      .field("drawDebugGizmos", &AI::drawDebugGizmos);
}

// damaged and damagedState are two members, each registered under its own name; neither stands for
// the other.
void registerFactions(engine::TypeBuilder<AI>& t) {
  t.field("factionNum", &AI::factionNum)
      .field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
      .field("playerAttacked", &AI::playerAttacked)
      .field("attackedTime", &AI::attackedTime)
      .field("damaged", &AI::damaged)
      .field("damagedState", &AI::damagedState)
      .field("lastDamageTime", &AI::lastDamageTime);
}

// jokeFx pairs with jokeFx2 and has no 1, unlike stayFx1, followFx1 and moveToFx1. The strings
// keep that uneven spelling, so a name can't be worked out from its neighbours.
void registerVoice(engine::TypeBuilder<AI>& t) {
  t.field("vocalVol", &AI::vocalVol)
      .field("footSteps", &AI::footSteps)
      .field("footStepVol", &AI::footStepVol)
      .field("walkStepTime", &AI::walkStepTime)
      .field("runStepTime", &AI::runStepTime)
      .field("stayFx1", &AI::stayFx1)
      .field("stayFx2", &AI::stayFx2)
      .field("followFx1", &AI::followFx1)
      .field("followFx2", &AI::followFx2)
      .field("moveToFx1", &AI::moveToFx1)
      .field("moveToFx2", &AI::moveToFx2)
      .field("jokeFx", &AI::jokeFx)
      .field("jokeFx2", &AI::jokeFx2)
      .field("jokeActivate", &AI::jokeActivate)
      .field("tauntSnds", &AI::tauntSnds)
      .field("tauntDelay", &AI::tauntDelay)
      .field("tauntChance", &AI::tauntChance)
      .field("tauntVol", &AI::tauntVol)
      .field("cancelAttackTaunt", &AI::cancelAttackTaunt)
      .field("alertSnds", &AI::alertSnds)
      .field("alertVol", &AI::alertVol);
}

// attackRange and attackRangeAmt are both registered, as are heardPlayer and heardTarget; a lookup
// by name has to give the full spelling to get the right one.
void registerPerception(engine::TypeBuilder<AI>& t) {
  t.field("eyeHeight", &AI::eyeHeight)
      .field("attackRange", &AI::attackRange)
      .field("attackRangeAmt", &AI::attackRangeAmt)
      .field("sneakRangeMod", &AI::sneakRangeMod)
      .field("listenRange", &AI::listenRange)
      .field("shootRange", &AI::shootRange)
      .field("delayShootTime", &AI::delayShootTime)
      .field("shotDuration", &AI::shotDuration)
      .field("randShotDelay", &AI::randShotDelay)
      .field("searchMask", &AI::searchMask)
      .field("targetEyeHeight", &AI::targetEyeHeight)
      .field("targetVisible", &AI::targetVisible)
      .field("playerIsBehind", &AI::playerIsBehind)
      .field("heardPlayer", &AI::heardPlayer)
      .field("heardTarget", &AI::heardTarget)
      .field("timeout", &AI::timeout)
      .field("lastVisibleTargetPosition", &AI::lastVisibleTargetPosition)
      .field("attackTime", &AI::attackTime)
      .field("cancelRotate", &AI::cancelRotate)
      .field("lastVisibleTime", &AI::lastVisibleTime)
      .field("targetRadius", &AI::targetRadius);
}

}  // namespace

// Opens the entry, passes the same builder through the six groups and then adds the operations. No
// field name occurs in two groups, and a new field should keep it so.
void AI::registerType(engine::TypeRegistry& r) {
  // The builder needs a name of its own, since a temporary can't bind to the non-const reference
  // that the helpers take.
  auto t = r.add<AI>("AI");
  registerReferences(t);
  registerMovement(t);
  registerChoices(t);
  registerFactions(t);
  registerVoice(t);
  registerPerception(t);
  // These two are member functions, so they go through op instead of field.
  t.op("CommandNPC", &AI::CommandNPC).op("ChangeFaction", &AI::ChangeFaction);
}

}  // namespace game
