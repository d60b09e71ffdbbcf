// Turning on the spot, the movement animation and footstep rhythm, the
// footsteps themselves and the model's yaw offset.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/npc/AI.h"

namespace game {

// Stops the agent and turns the body frame by frame until turnTimer seconds pass or cancelRotate
// is raised. The agent stays stopped afterwards, so whatever moves the NPC next must release it.
engine::Sequence AI::RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const int mine = turnNumber_;
  const float started = now();
  SetSpeed(0);
  agent->setStopped(true);
  while (now() < started + turnTimer && !cancelRotate) {
    turning = true;
    engine::Vec3 look;
    kit::NPCPlayerView pv = playerView();
    if (pursueTarget && pv.leanObj) {
      position = pv.leanObj->transform().position();
      look = lastVisibleTargetPosition;
    } else {
      bool onTarget = target && attacking && (isPlayerTarget() || targetNpcLive());
      look = onTarget ? aimPoint() : position;
      lastVisibleTargetPosition = look;
    }
    engine::Vec3 dir = look - transform().position();
    if (dir.x == 0 || dir.z == 0) break;
    engine::Quat want = engine::lookRotation(engine::flat(dir));
    // At speed 10 a 0.02 s frame covers 0.2 of the remaining angle; the cap at 1 keeps a long
    // frame from overshooting.
    engine::Quat q = engine::slerp(transform().rotation(), want, std::min(1.0f, rotationSpeed * clock().deltaTime()));
    transform().setEulerAngles({0, engine::toEuler(q).y, 0});
    co_await engine::nextFrame();
    if (mine != turnNumber_) co_return;
  }
  cancelRotate = false;
  turning = false;
}

// Chooses animation and step rhythm only; the agent's own speed is untouched. With walkSpeed 1,
// speed 6 runs, 1 walks and 0 stands, and without a path every speed counts as standing.
void AI::SetSpeed(float speed) {
  bool path = agent && agent->hasPath();
  if (speed > walkSpeed && path) {
    setAnimState(2);
    stepInterval = runStepTime;
  } else if (speed > 0 && path) {
    setAnimState(1);
    stepInterval = walkStepTime;
  } else {
    // The standing pose waits for the attack to end, but the -1 below silences footsteps and
    // selects idleYaw regardless.
    if (attackFinished && attackTime < now()) setAnimState(0);
    stepInterval = -1;
  }
}

engine::Sequence AI::UpdateModelYaw() {
  for (;;) {
    float wanted = stepInterval > 0 ? movingYaw : idleYaw;
    yawAmt = engine::moveTowards(yawAmt, wanted, 180 * clock().deltaTime());
    objectWithAnims->transform().setLocalRotation(engine::angleAxis(yawAmt, engine::kUp));
    co_await engine::nextFrame();
  }
}

engine::Sequence AI::PlayFootSteps() {
  for (;;) {
    if (!footSteps.empty() && stepInterval > 0) {
      footstepsFx->pitch = 1;
      footstepsFx->volume = footStepVol;
      footstepsFx->clip = footSteps[scene().random().range(0, static_cast<int>(footSteps.size()))];
      footstepsFx->play();
    }
    // While standing it looks again each frame, so the first step sounds as soon as movement
    // begins.
    if (stepInterval > 0) co_await engine::wait(stepInterval);
    else co_await engine::nextFrame();
  }
}

}  // namespace game
