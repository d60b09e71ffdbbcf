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
  float length = hit ? hit->distance : kSightRange;
  if (line) line->show(length, onPlayer);
  if (mainLine) mainLine->show(length, onPlayer);
  if (onPlayer) {
    // The map shows where the ray met him; the first sighting counts.
    if (RunRecord* record = RunRecord::of(scene())) record->noteSeen(hit->point, eye.position(), eye.forward());
    noticePlayer(scene(), cue.get(), hit->distance, "ray");
  }
}

// Losing sight never ends a pursuit: that is the distance's business. Only
// the noticing that starts one is news to the player.
void noticePlayer(engine::Scene& scene, SeenCue* cue, float distance, std::string_view by) {
  GPController& gp = GPController::instance(scene, "the teacher's senses");
  if (!gp.caught) {
    scene.trace().emit("seen", {{"dist", distance}, {"by", by}});
    if (RunRecord* record = RunRecord::of(scene)) {
      engine::Transform& her = gp.teacher->transform();
      record->noteSeen(gp.player->transform().position(), her.position(), her.forward());
    }
    if (cue) cue->show();
  }
  gp.caught = true;
}

void LookForward::registerType(engine::TypeRegistry& r) {
  r.add<LookForward>("LookForward")
      .field("line", &LookForward::line)
      .field("cue", &LookForward::cue)
      .field("mainLine", &LookForward::mainLine);
}

}  // namespace game
