// What the NPC sees and hears: target validity, the player's shots, the
// switch between his body and his lean object, and the sight ray.
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/npc/AI.h"

namespace game {

// Runs one perception pass: drop a target that is gone, let playerStep pick or switch the aim on
// the player, then test the line of sight. Nothing is sensed in the first second after spawnTime.
void AI::CanSeeTarget() {
  if (now() < spawnTime + 1) return;
  bool targetGone = target && !target->activeInHierarchy();
  if ((TargetAIComponent && !TargetAIComponent->enabled()) || targetGone) {
    TargetAIComponent.reset();
    target.reset();
    targetVisible = false;
    heardTarget = false;
    return;
  }
  kit::NPCPlayerView pv = playerView();
  if ((factionNum != 1 || playerAttacked) && pv.capsule && playerObj) {
    if (playerStep(pv)) return;
  }
  // sightCheck dereferences target, so a pass without a valid one must end here.
  if (!(isPlayerTarget() || isLeanTarget(pv) || (targetNpcLive() && target))) {
    targetVisible = false;
    return;
  }
  sightCheck(pv);
}

// The player's part; true when the pass ends on hearing him.
bool AI::playerStep(const kit::NPCPlayerView& pv) {
  engine::Vec3 eye = eyePoint();
  engine::Vec3 body = playerPosition() + upVec * (0.25f * pv.capsuleHeight);
  float d = glm::distance(eye, body);
  // While heardPlayer is set, hearing is not tested again, so later shots do not renew the timeout
  // here.
  if (heardPlayer) {
    if (huntPlayer) aimAtPlayer();
  } else if (huntPlayer) {
    aimAtPlayer();
  } else if (hearsPlayer(pv, d)) {
    if (isLeanTarget(pv)) {
      targetEyeHeight = 0;
      pursueTarget = true;
    } else {
      aimAtPlayer();
    }
    heardPlayer = true;
    timeout = now() + 6;
    return true;
  }
  if (d < attackRangeAmt) {
    bool leaning = std::abs(pv.leanAmt) > 0.1f;
    // The aim moves to the lean object only past distance 2 with a lean above 0.1, and back to the
    // body when either falls below its limit.
    if (d > 2 && leaning && isPlayerTarget() && pv.leanObj && (now() < attackedTime + 6 || heardPlayer)) {
      targetEyeHeight = 0;
      target = pv.leanObj;
    }
    if ((d < 2 || std::abs(pv.leanAmt) < 0.1f) && isLeanTarget(pv)) aimAtPlayer();
  }
  return false;
}

// A shot is audible for two seconds: one begun at 10 is heard until just before 12. An NPC busy
// with another target does not hear it, nor does one within 2.5 s of dropTime.
bool AI::hearsPlayer(const kit::NPCPlayerView& pv, float d) {
  bool targetFree = !target || isPlayerTarget() || isLeanTarget(pv);
  if (!(now() > pv.dropTime + 2.5f && d < listenRange && targetFree && pv.hasWeapon)) return false;
  return now() < pv.shootStartTime + 2 && !pv.silentShots;
}

void AI::sightCheck(const kit::NPCPlayerView& pv) {
  engine::Vec3 eye = eyePoint();
  targetPos = aimPoint();
  targetDistance = glm::distance(eye, targetPos);
  // At zero distance there is no direction to compute; the hit list then stays empty and the
  // target counts as visible.
  targetDirection = targetDistance > 0 ? (targetPos - eye) / targetDistance : engine::Vec3(0);
  if (targetDistance > attackRangeAmt) {
    targetVisible = false;
    sightBlocked = true;
    return;
  }
  hits = targetDistance > 0 ? scene().service<engine::Physics>().raycastAll(eye, targetDirection, targetDistance,
                                                                            static_cast<std::uint32_t>(searchMask))
                            : std::vector<engine::RaycastHit>{};
  sightBlocked = false;
  bool alert = huntPlayer || timeout >= now() || now() <= attackedTime + 6 || heardPlayer || pv.sprinting;
  // Unless alert, the NPC misses a player more than about 117 degrees off its forward axis, where
  // the dot product drops below -0.45.
  if (!alert && isPlayerTarget() && glm::dot(targetDirection, transform().forward()) < -0.45f) {
    sightBlocked = true;
    playerIsBehind = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;
  const engine::Object& self = object();
  const engine::Object& aim = *target;
  bool ignoresPlayer = factionNum == 1 && !playerAttacked;
  // Own colliders are passed over, while a foreign one blocks. A ray that meets nothing leaves the
  // sight clear.
  for (const auto& h : hits) {
    const engine::Object& o = h.object();
    bool onTarget = &o == &aim || o.isDescendantOf(aim);
    bool onSelf = &o == &self || o.isDescendantOf(self);
    bool playerBody = h.collider == pv.capsule || (pv.leanCollider && h.collider == pv.leanCollider);
    if ((!onTarget && !onSelf) || (ignoresPlayer && playerBody)) {
      sightBlocked = true;
      break;
    }
    if (onTarget) {
      attackHit = h;
      break;
    }
  }
  if (!sightBlocked) {
    targetVisible = true;
    pursueTarget = isLeanTarget(pv);
    return;
  }
  // A hidden NPC can still be heard: a target whose attackTime lies ahead, within listenRange,
  // sets the timeout six seconds on.
  if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now() &&
      glm::distance(transform().position(), target->transform().position()) < listenRange) {
    heardTarget = true;
    timeout = now() + 6;
  }
  targetVisible = false;
}

}  // namespace game
