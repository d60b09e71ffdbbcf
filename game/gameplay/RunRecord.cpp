/*
 * Records the course of a run for later rating. awake enters the record in the scene, where of
 * finds it for the code that reports pickups, pranks and sightings. Meanwhile update takes timed
 * samples of both characters, and every entry is stamped with scene time.
 */
#include "game/gameplay/RunRecord.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace game {

namespace {

// Drops the height: the y of the result is the world's z, in the traced points too.
glm::vec2 floorOf(const glm::vec3& p) { return {p.x, p.z}; }

// Within this of a due time a sample is taken, so float rounding never
// costs a frame.
constexpr float kSlack = 1e-4f;

}  // namespace

RunRecord* RunRecord::of(engine::Scene& scene) { return scene.current<RunRecord>().get(); }

void RunRecord::awake() { scene().current<RunRecord>() = this; }

void RunRecord::update() {
  if (!teacher || !teacher->activeInHierarchy() || clock().deltaTime() <= 0) return;
  float now = static_cast<float>(clock().sceneTime());
  // The first sample falls on the first frame that passes the check above, whatever the scene time
  // is by then.
  if (!started_) {
    started_ = true;
    due_ = now;
  }
  // With an interval of 0.25 and a sample due at 1.0, a frame at 1.6 takes one sample and the next
  // is due at 1.75. The interval must be above 0 for the loop to end.
  if (now + kSlack < due_) return;
  sample();
  // One sample a frame at most: a long frame moves the next due time on.
  while (due_ <= now + kSlack) due_ += interval;
}

void RunRecord::sample() {
  Sample s{static_cast<float>(clock().sceneTime()), floorOf(player->transform().position()),
           floorOf(teacher->transform().position())};
  samples_.push_back(s);
  auto& trace = scene().trace();
  trace.emit("pos", {{"obj", player->name()}, {"p", std::array<float, 2>{s.player.x, s.player.y}}});
  trace.emit("pos", {{"obj", teacher->name()}, {"p", std::array<float, 2>{s.teacher.x, s.teacher.y}}});
}

// A later call overwrites the marker, unlike noteSeen.
void RunRecord::mark(Marker& m, const glm::vec3& at) {
  m.set = true;
  m.t = static_cast<float>(clock().sceneTime());
  m.at = floorOf(at);
}

void RunRecord::notePickup(const glm::vec3& at) { mark(pickup_, at); }

void RunRecord::notePrank(const glm::vec3& at) { mark(prank_, at); }

void RunRecord::noteSeen(const glm::vec3& hit, const glm::vec3& eye, const glm::vec3& dir) {
  if (sighting_.set) return;
  sighting_ = {true, static_cast<float>(clock().sceneTime()), floorOf(hit), floorOf(eye), floorOf(dir)};
}

void RunRecord::registerType(engine::TypeRegistry& r) {
  r.add<RunRecord>("RunRecord")
      .field("player", &RunRecord::player)
      .field("teacher", &RunRecord::teacher)
      .field("interval", &RunRecord::interval);
}

}  // namespace game
