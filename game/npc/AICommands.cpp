// Commands from outside (use, go-to, faction change) and the debug overlay.
#include "engine/audio/AudioSource.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/npc/AI.h"

namespace game {

// Handles a use in two independent parts, both for faction 1 with followOnUse. The first toggles
// between staying and following at most once per half second; the second counts quick repeats
// towards the joke, and runs even while the first is held off.
void AI::CommandNPC() {
  bool friendly = factionNum == 1 && followOnUse;
  if (friendly && now() > commandedTime + 0.5f) {
    // A cancel left over from GoToPosition would end the new turn before its first step.
    cancelRotate = false;
    orderedMove = false;
    commandedTime = now();
    if (attackFinished && !turning) startRotateTowards(playerPosition(), 10, 2, false);
    if (followPlayer) {
      if ((!stayFx1.empty() || !stayFx2.empty()) && !jokeIsPlaying()) {
        const engine::Asset& line = scene().random().value() > 0.5f ? stayFx1 : stayFx2;
        if (!line.empty()) voiceLine(line);
      }
      // The stay order makes the present spot home, through the same field that GoToPosition
      // writes.
      startPosition = transform().position();
      followPlayer = false;
    } else {
      if ((!followFx1.empty() || !followFx2.empty()) && !jokeIsPlaying()) {
        const engine::Asset& line = scene().random().value() > 0.5f ? followFx1 : followFx2;
        if (!line.empty()) voiceLine(line);
      }
      followPlayer = true;
    }
  }
  if (jokeFx.empty() || !friendly) return;
  if (jokeCount <= 0) talkedTime = now();
  // Each use within half a second of the last extends the run, and a longer pause resets it. With
  // jokeActivate at 33, the 34th use in a row plays the joke.
  if (now() < talkedTime + 0.5f) {
    talkedTime = now();
    ++jokeCount;
    if (jokeCount > jokeActivate) {
      bool second = !jokeFx2.empty() && scene().random().value() <= 0.5f;
      voiceLine(second ? jokeFx2 : jokeFx);
      jokePlaying = now();
      jokeCount = 0;
    }
  } else {
    jokeCount = 0;
  }
}

bool AI::jokeIsPlaying() const { return !jokeFx.empty() && jokePlaying + clipLength(jokeFx) >= now(); }

// Starts no movement itself: it stores the spot and the pace, and the raised flag ends a turn
// under way at its next loop check.
void AI::GoToPosition(engine::Vec3 position, bool runToPos) {
  cancelRotate = true;
  orderedMove = runToPos;
  startPosition = position;
}

void AI::ChangeFaction(int factionChange) {
  factionNum = factionChange;
  target.reset();
}

void AI::drawGizmos(engine::DebugDraw& out) {
  if (!drawDebugGizmos) return;
  const engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  engine::Vec3 eye = p + t.up() * eyeHeight;
  engine::Vec3 l = lastVisibleTargetPosition;
  out.sphere(p, engine::DebugDraw::kYellow);
  out.sphere(p + engine::Vec3(0, eyeHeight, 0), engine::DebugDraw::kRed);
  // Tests all layers, while sightCheck uses searchMask, so the line can be red where the NPC sees.
  // Equal points skip the cast.
  bool blocked = glm::distance(eye, l) > 0 &&
                 scene().service<engine::Physics>().linecast(eye, l, engine::Physics::kAllLayers).has_value();
  engine::Vec4 sight = blocked ? engine::DebugDraw::kRed : engine::DebugDraw::kGreen;
  out.line(eye, l, sight);
  out.sphere(l, sight);
  if (target) out.line(eye, target->transform().position() + t.up() * targetEyeHeight, engine::DebugDraw::kYellow);
  out.sphere(p + t.forward() * 0.6f + t.up() * eyeHeight, engine::DebugDraw::kGreen);
  agent = object().getComponent<engine::NavMeshAgent>();
  float radius = agent ? agent->radius : 0;
  engine::Vec3 left = engine::angleAxis(-90, engine::kUp) * t.forward();
  out.sphere(eye + left * radius, engine::DebugDraw::kBlue);
  out.sphere(eye - left * radius, engine::DebugDraw::kBlue);
  out.label(eye + engine::Vec3(0, 0.4f, 0), object().name() + ": " + state_);
}

}  // namespace game
