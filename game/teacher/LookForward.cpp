#include "game/teacher/LookForward.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/GPController.h"
#include "game/gameplay/RunRecord.h"
#include "game/teacher/SeenCue.h"
#include "game/teacher/SightLine.h"

namespace game {

namespace {

constexpr float kSightRange = 100.0f;

}  // namespace

void LookForward::fixedUpdate() {
  engine::Transform& eye = transform();
  auto hit = scene().service<engine::Physics>().raycast(eye.position(), eye.forward(), kSightRange);
  // Only the first collider counts, so a wall in between hides the player.
  bool onPlayer = hit && hit->object().compareTag("Player");
  if (line) line->show(hit ? hit->distance : kSightRange, onPlayer);
  if (onPlayer) see(*hit);
}

// Losing sight never ends a pursuit: that is the distance's business. Only
// the sighting that starts one is news to the player.
void LookForward::see(const engine::RaycastHit& hit) {
  GPController& gp = GPController::instance(scene(), "LookForward");
  if (!gp.caught) {
    scene().trace().emit("seen", {{"dist", hit.distance}});
    if (RunRecord* record = RunRecord::of(scene()))
      record->noteSeen(hit.point, transform().position(), transform().forward());
    if (cue) cue->show();
  }
  gp.caught = true;
}

void LookForward::registerType(engine::TypeRegistry& r) {
  r.add<LookForward>("LookForward").field("line", &LookForward::line).field("cue", &LookForward::cue);
}

}  // namespace game
