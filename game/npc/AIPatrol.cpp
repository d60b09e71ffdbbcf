// The calm behaviours: walking the waypoint route, standing watch at home,
// following the player and ordered moves, with the perception step that
// starts an attack.
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/npc/AI.h"
#include "kit/NPCRegistry.h"
#include "kit/WaypointGroup.h"

namespace game {

namespace {

// Drives the NPC while it is not fighting. Patrol walks the route and StandWatch holds
// startPosition; both call perceptionStepStart on each pass and await AttackTarget when it returns
// true. Patrol gives way to StandWatch when the route is missing or done or an ordered move
// arrives, and both give way to SpawnNPC for a hunter. The old loop returns right after starting
// its successor, so the two do not steer the agent together. A waypoint that is not in the list
// has index -1.
int indexOf(const std::vector<engine::Ref<engine::Object>>& list, const engine::Object* o) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == o) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Runs perception; true when it found something to attack (the caller then
// awaits AttackTarget).
bool AI::perceptionStepStart() {
  // For six seconds after being attacked the NPC reacts at six times the range: 30 becomes 180.
  attackRangeAmt = attackedTime + 6 > now() ? 6 * attackRange : attackRange;
  kit::NPCPlayerView pv = playerView();
  if (playerObj && playerObj->activeInHierarchy() && !collisionState && pv.capsule) {
    for (auto& c : colliders)
      if (c) scene().service<engine::Physics>().ignoreCollision(*c, *pv.capsule);
    // The flag is set once the player is active and has a capsule, so the pairs are ignored once
    // rather than on each pass.
    collisionState = true;
  }
  CanSeeTarget();
  if ((target && targetVisible) || heardPlayer || heardTarget) return true;
  // A target found here is acted on at the next pass, as this one still returns false.
  if (NPCRegistryComponent)
    NPCRegistryComponent->FindClosestTarget(object(), *this, transform().position(), attackRangeAmt, factionNum);
  return false;
}

void AI::stopStep() {
  speedAmt = 0;
  if (agent) agent->setStopped(true);
  SetSpeed(0);
  if (attackFinished && attackTime < now()) setAnimState(0);
}

void AI::followMovement(bool initAnim) {
  float dp = glm::distance(playerPosition(), transform().position());
  if (dp > pickNextDestDist) {
    // With pickNextDestDist at 2.5 the NPC stops within 2.5 and runs beyond 5. In between it drops
    // to a walk two seconds after it last ran, which keeps it from flickering between the gaits.
    if (dp > 2 * pickNextDestDist) {
      speedAmt = runSpeed;
      lastRunTime = now();
    } else if (lastRunTime + 2 < now()) {
      speedAmt = walkSpeed;
    }
    if (initAnim) InitializeAnim();
    TravelToPoint(playerPosition());
  } else {
    stopStep();
  }
  trace("follow", playerObj.get());
}

engine::Sequence AI::Patrol() {
  for (;;) {
    if (huntPlayer) {
      run(SpawnNPC());
      co_return;
    }
    if (!curWayPoint || !waypointGroup) {
      run(StandWatch());
      co_return;
    }
    const auto& points = waypointGroup->wayPoints;
    engine::Vec3 p = curWayPoint->transform().position();
    float d = glm::distance(p, transform().position());
    int n = indexOf(points, curWayPoint.get());
    bool last = n == static_cast<int>(points.size()) - 1;
    bool finish = false;
    if (patrolOnce && last) {
      // On a single trip the last point ends the route on arrival, where PickNextWaypoint would
      // turn back.
      finish = d < pickNextDestDist;
    } else if (d < pickNextDestDist) {
      // A route of one point has no neighbour: PickNextWaypoint would come out at index -1.
      if (points.size() == 1) {
        finish = true;
      } else {
        // p still holds the old point, so the agent heads for the new one from the next pass.
        curWayPoint = PickNextWaypoint(n);
        if (spawned) walkOnPatrol = true;
      }
    }
    if (finish) {
      speedAmt = 0;
      // The final waypoint becomes home, so StandWatch stays there.
      startPosition = p;
      run(StandWatch());
      co_return;
    }
    if (perceptionStepStart()) {
      // The route is held until the fight returns; curWayPoint is kept, so the NPC resumes where
      // it left off.
      co_await run(AttackTarget());
    } else if (attackTime < now()) {
      // When both flags are set neither branch applies, and the NPC stays on its route.
      if (orderedMove && !followPlayer) {
        if (glm::distance(startPosition, transform().position()) > pickNextDestDist) {
          speedAmt = runSpeed;
          TravelToPoint(startPosition);
          trace("travel");
        } else {
          stopStep();
          run(StandWatch());
          co_return;
        }
      } else if (followPlayer && !orderedMove) {
        followMovement(false);
      } else {
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(p);
        trace("patrol");
      }
    }
    co_await engine::wait(0.3);
  }
}

engine::Sequence AI::StandWatch() {
  for (;;) {
    if (huntPlayer) {
      run(SpawnNPC());
      co_return;
    }
    if (perceptionStepStart()) co_await run(AttackTarget());
    // After a shot the NPC stands for the rest of the two seconds set by Shoot.
    if (attackTime < now()) {
      if (followPlayer && !orderedMove) {
        followMovement(true);
      } else if (glm::distance(startPosition, transform().position()) > pickNextDestDist) {
        // An ordered move runs; drifting back home after a fight or a follow is done at a walk.
        speedAmt = orderedMove ? runSpeed : walkSpeed;
        InitializeAnim();
        TravelToPoint(startPosition);
        trace("travel");
      } else {
        stopStep();
        trace("watch");
      }
    }
    if (animInit) co_await engine::nextFrame();
    else co_await engine::wait(0.3);
  }
}

engine::Object* AI::PickNextWaypoint(int n) {
  const auto& points = waypointGroup->wayPoints;
  int c = static_cast<int>(points.size());
  int next;
  if (countBackwards) {
    // The route is walked to and fro: three points give 0, 1, 2, 1, 0, 1. It needs at least two,
    // which Patrol ensures.
    if (n == 0) {
      countBackwards = false;
      next = 1;
    } else {
      next = n - 1;
    }
  } else if (n >= c - 1) {
    countBackwards = true;
    next = n - 1;
  } else {
    next = n + 1;
  }
  return at(points, next, "wayPoints").get();
}

}  // namespace game
