// The combat behaviour: voice lines, chasing, turning to face the target,
// shooting, and giving up when the target is gone, far or lost.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/npc/AI.h"
#include "kit/NPCAttack.h"

namespace game {

// Runs the fight from first sight to giving up. AttackTarget loops while Patrol or StandWatch
// awaits it: it speaks, lets attackEnds act on hunting, hearing and distance, refreshes sight
// through CanSeeTarget, then closes in, fires or searches. attackFinished is the lock they share:
// Shoot clears it for the length of a shot, and until it is set again TravelToPoint and
// SearchTarget do nothing, so the agent stays put. Set speedAmt before calling TravelToPoint,
// which passes it to both the agent and SetSpeed.
void AI::TravelToPoint(engine::Vec3 position) {
  if (!attackFinished) return;
  agent->setDestination(position);
  agent->setStopped(false);
  agent->speed = speedAmt;
  // SetSpeed asks the agent whether it has a path, so it comes after the destination is set.
  SetSpeed(speedAmt);
}

void AI::SearchTarget() {
  if (!attackFinished) return;
  // With no valid target left, the timeout is zeroed, so the next pass of AttackTarget without
  // sight gives up at once instead of waiting out the six seconds.
  if (isPlayerTarget() || isLeanTarget(playerView()) || targetNpcLive()) {
    if (!huntPlayer) {
      speedAmt = runSpeed;
      TravelToPoint(target->transform().position());
    }
  } else {
    damaged = false;
    timeout = 0;
  }
}

void AI::attackVoice() {
  // When alert clips exist, taunts wait until the alert has been voiced. The chance is rolled
  // again on each pass once tauntDelay is over.
  if (lastTauntTime + tauntDelay < now() && scene().random().value() < tauntChance &&
      (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
    voice(tauntSnds, tauntVol);
    lastTauntTime = now();
  }
  if (!alertTaunt && !alertSnds.empty()) {
    voice(alertSnds, alertVol);
    // The alert also restarts the taunt delay, so a taunt does not cut into it on the next pass.
    lastTauntTime = now();
    alertTaunt = true;
  }
}

// The ends of an attack that come before the sight check; true to end.
bool AI::attackEnds(float dist) {
  // A hunter is pointed back at the player on every pass and skips the distance limit below, so it
  // does not end here.
  if (huntPlayer) {
    InitializeAnim();
    target = playerObj;
    speedAmt = runSpeed;
    TravelToPoint(playerPosition());
    return false;
  }
  bool onPlayer = isPlayerTarget() || isLeanTarget(playerView());
  if (heardPlayer && onPlayer) {
    InitializeAnim();
    speedAmt = runSpeed;
    SearchTarget();
  }
  if (heardTarget) {
    InitializeAnim();
    speedAmt = runSpeed;
    SearchTarget();
  }
  // perceptionStepStart set this limit before the attack began: attackRange, or six times that
  // shortly after a hit.
  if (dist > attackRangeAmt) {
    target.reset();
    speedAmt = walkSpeed;
    return true;
  }
  return false;
}

engine::Sequence AI::AttackTarget() {
  for (;;) {
    if (scene().clock().sceneTime() < 1) co_await engine::wait(1);
    if (!target || (TargetAIComponent && !TargetAIComponent->enabled() && !huntPlayer)) {
      // The heard flags must go too: perceptionStepStart returns true while either is set and
      // would start the attack again.
      damaged = heardPlayer = heardTarget = false;
      timeout = 0;
      TargetAIComponent.reset();
      co_return;
    }
    attackVoice();
    float dist = glm::distance(transform().position(), target->transform().position());
    if (attackEnds(dist)) co_return;
    kit::NPCPlayerView pv = playerView();
    lastVisibleTargetPosition = pursueTarget && pv.leanObj ? pv.leanObj->transform().position() : aimPoint();
    CanSeeTarget();
    // CanSeeTarget may have reset the target, so it is tested again before use.
    if (targetVisible && target) {
      trace("attack", target.get());
      // Each sighting renews six seconds of memory: seen last at 10, the NPC goes on searching
      // until 16.
      timeout = now() + 6;
      if (dist > shootRange) {
        if (!huntPlayer) SearchTarget();
      } else {
        if (!turning) startRotateTowards(lastVisibleTargetPosition, 20, 2, true);
        speedAmt = 0;
        SetSpeed(0);
        agent->speed = 0;
      }
      InitializeAnim();
      speedAmt = runSpeed;
      engine::Vec3 aim = lastVisibleTargetPosition - eyePoint();
      // Height is dropped so that a target above or below does not count as an aiming error; one
      // straight overhead leaves a zero vector, taken as no error.
      aim.y = 0;
      float aimError = glm::length(aim) > 0 ? engine::angleBetween(transform().forward(), aim) : 0;
      if (dist < shootRange && aimError < shootAngle) {
        if (attackFinished) {
          co_await run(Shoot());
        } else {
          speedAmt = 0;
          SetSpeed(0);
          agent->setStopped(true);
        }
      }
    } else if (!huntPlayer && attackFinished) {
      // Losing sight ends the attack when the memory runs out. Clearing alertTaunt lets the next
      // attack open with an alert again.
      if (timeout <= now()) {
        heardPlayer = heardTarget = alertTaunt = false;
        speedAmt = 0;
        SetSpeed(0);
        agent->setStopped(true);
        target.reset();
        co_return;
      }
      trace("search", target.get());
      InitializeAnim();
      speedAmt = runSpeed;
      SetSpeed(runSpeed);
      SearchTarget();
    } else if (huntPlayer) {
      // A hunter that loses sight has no timeout and keeps the course attackEnds gave it.
      trace("search", target.get());
    }
    if (animInit) co_await engine::nextFrame();
    else co_await engine::wait(0.3);
  }
}

engine::Sequence AI::Shoot() {
  speedAmt = 0;
  attackFinished = false;
  SetSpeed(0);
  agent->setStopped(true);
  setAnimState(3);
  if (AnimatorComponent) AnimatorComponent->setTrigger("Attack");
  // With the default fields the shot leaves after 0.35 s, and the lock opens another 0.35 to 1.1 s
  // later, so a whole shot takes 0.7 to 1.45 s.
  co_await engine::wait(delayShootTime);
  NPCAttackComponent->fire();
  if (cancelAttackTaunt) vocalFx->stop();
  // For two seconds SetSpeed and stopStep leave the animation state alone, and the calm passes do
  // not move the NPC.
  attackTime = now() + 2;
  co_await engine::wait(delayShootTime + scene().random().range(shotDuration, shotDuration + 0.75f));
  attackFinished = true;
  setAnimState(0);
}

void AI::voice(const std::vector<engine::Asset>& clips, float volume) {
  vocalFx->volume = volume;
  // The list must not be empty; attackVoice checks that before calling.
  voiceLine(clips[scene().random().range(0, static_cast<int>(clips.size()))]);
}

void AI::voiceLine(const engine::Asset& clip) {
  vocalFx->pitch = scene().random().range(0.94f, 1.0f);
  vocalFx->spatialBlend = 1;
  vocalFx->clip = clip;
  vocalFx->play();
}

}  // namespace game
