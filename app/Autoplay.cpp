#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControl.h"
#include "game/gameplay/GPController.h"

namespace app {

using engine::Vec3;

namespace {

constexpr int kGameplayScene = 2;
constexpr const char* kPickups[] = {"NeedlePickup", "HammerPickup", "ShampooPickup", "ScissorPickup"};
constexpr const char* kUses[] = {"NeedleUse", "HammerUse", "ShampooUse", "ScissorUse"};
constexpr float kEyeHeight = 1.6f;
constexpr float kArrive = 0.35f;
constexpr long kFramesBetweenPlans = 30;
// Half the width of the lane ahead of her that counts as seen: her sight is
// one ray, the margin covers her turning while the player walks.
constexpr float kSightMargin = 1.3f;
// Her eyes look slightly down: the ray sinks this much per unit ahead.
constexpr float kSightDrop = 0.105f;
// What stands between her eyes and the player: everything but the
// triggers and the player himself.
constexpr std::uint32_t kBlockers = ~((1u << 2) | (1u << 8));
// How far ahead along his way the player checks that he stays unseen.
constexpr float kLookAhead = 1.2f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void Autoplay::reset() {
  goal_ = Goal::Start;
  path_.clear();
  pathGoal_ = Vec3(1e9f);
  hide_.reset();
}

bool Autoplay::tap(engine::Scene& s, engine::Object* o) {
  if (!o || !o->activeInHierarchy() || frame_ < nextTapAt_ || tapUpAt_ >= 0) return false;
  auto* b = o->getComponent<engine::Button>();
  auto* c = o->getComponent<engine::TouchControl>();
  if (b ? !s.ui().reachable(*b) : (!c || !s.ui().reachable(*c))) return false;
  engine::Vec2 at = o->get<engine::RectTransform>().screenRect().center();
  s.ui().queuePointer(kFinger, at, true);
  tapUpAt_ = frame_ + 2;
  nextTapAt_ = frame_ + 20;
  pendingTap_ = at;
  return true;
}

void Autoplay::stop(engine::Scene& s) {
  s.input().setAxis("Horizontal", 0, kSource);
  s.input().setAxis("Vertical", 0, kSource);
  s.input().setAxis("Look X", 0, kSource);
}

// Pushes the movement stick towards `target`, relative to the view, and
// turns the view along.
void Autoplay::steer(engine::Scene& s, engine::Object& player, Vec3 target) {
  Vec3 d = flat(target - player.transform().position());
  if (glm::length(d) < 1e-4f) return stop(s);
  d = glm::normalize(d);
  engine::Camera* cam = engine::Camera::main(s);
  float yaw = (cam ? cam->transform() : player.transform()).eulerAngles().y;
  Vec3 fwd = engine::fromEuler(0, yaw, 0) * engine::kForward;
  Vec3 right = engine::fromEuler(0, yaw, 0) * engine::kRight;
  s.input().setAxis("Horizontal", glm::dot(d, right), kSource);
  s.input().setAxis("Vertical", glm::dot(d, fwd), kSource);
  float want = engine::wrapAngle(glm::degrees(std::atan2(d.x, d.z)));
  s.input().setAxis("Look X", std::clamp(engine::deltaAngle(yaw, want) / 45.0f, -1.0f, 1.0f), kSource);
}

// Follows a navmesh path to `target`; true once there.
bool Autoplay::walkTo(engine::Scene& s, engine::Object& player, Vec3 target) {
  Vec3 at = player.transform().position();
  if (glm::length(flat(target - at)) < kArrive) {
    stop(s);
    return true;
  }
  if (glm::length(target - pathGoal_) > 0.1f || frame_ >= replanAt_ || path_.empty()) {
    path_ = s.navigation().mesh().findPath(at, target);
    pathGoal_ = target;
    replanAt_ = frame_ + kFramesBetweenPlans;
    if (path_.empty()) path_ = {target};
  }
  while (path_.size() > 1 && glm::length(flat(path_.front() - at)) < kArrive) path_.erase(path_.begin());
  steer(s, player, path_.front());
  return false;
}

// Whether the teacher's sight ray, straight ahead of her, would meet a
// player standing at `at`.
bool Autoplay::inHerSight(engine::Scene& s, engine::Object& teacher, Vec3 at) const {
  Vec3 eye = teacher.transform().position() + Vec3(0, kEyeHeight, 0);
  Vec3 fwd = flat(teacher.transform().forward());
  if (glm::length(fwd) < 1e-4f) return false;
  fwd = glm::normalize(fwd);
  Vec3 rel = flat(at - eye);
  float ahead = glm::dot(rel, fwd);
  if (ahead < 0 || ahead > 30) return false;
  float side = glm::length(rel - fwd * ahead);
  if (side > kSightMargin) return false;
  auto wall = s.physics().linecast(eye, Vec3(at.x, eye.y - ahead * kSightDrop, at.z), kBlockers);
  return !wall;
}

// Whether a place lies in or next to one of the zones where she would
// notice the player.
bool Autoplay::inCatchZone(engine::Scene& s, Vec3 at) const {
  for (engine::Object* zone : s.findAllWithTag("Catch")) {
    auto* box = zone->getComponent<engine::BoxCollider>();
    if (!box) continue;
    Vec3 half = box->size * 0.5f + Vec3(1.0f);
    Vec3 rel = glm::abs(flat(at - (zone->transform().position() + box->center)));
    if (rel.x < half.x && rel.z < half.z) return true;
  }
  return false;
}

// A reachable place the teacher cannot see and that keeps away from her.
std::optional<Vec3> Autoplay::hidingSpot(engine::Scene& s, engine::Object& player, engine::Object& teacher) {
  Vec3 me = player.transform().position();
  Vec3 her = teacher.transform().position();
  std::optional<Vec3> best;
  float bestScore = -1e9f;
  for (int ix = -10; ix <= 10; ++ix)
    for (int iz = -10; iz <= 10; ++iz) {
      Vec3 probe = me + Vec3(ix * 1.5f, 0, iz * 1.5f);
      auto p = s.navigation().nearestPoint(probe, 0.75f);
      if (!p || inCatchZone(s, *p)) continue;
      Vec3 eye = her + Vec3(0, kEyeHeight, 0);
      bool hidden = s.physics().linecast(eye, *p + Vec3(0, 1.0f, 0)).has_value();
      float score = glm::length(flat(*p - her)) + (hidden ? 20.0f : 0.0f) - 0.2f * glm::length(flat(*p - me));
      if (score > bestScore) bestScore = score, best = *p;
    }
  return best;
}

void Autoplay::step(engine::Scene& s) {
  ++frame_;
  if (tapUpAt_ >= 0 && frame_ >= tapUpAt_) {
    s.ui().queuePointer(kFinger, pendingTap_, false);
    tapUpAt_ = -1;
  }
  if (s.sceneIndex() != scene_) {
    scene_ = s.sceneIndex();
    reset();
    stop(s);
  }
  if (scene_ != kGameplayScene) return;
  game::GPController* gp = game::GPController::gpScript(s);
  engine::Object* player = s.find("Player");
  engine::Object* teacher = s.find("Teacher");
  if (!gp || !player) return;
  if (goal_ == Goal::Start) {
    if (tap(s, s.find("PlayBt"))) goal_ = Goal::Pickup;
    return;
  }
  bool controls = !gp->controlles.empty() && gp->controlles.front() && gp->controlles.front()->activeInHierarchy();
  if (!controls) return stop(s);
  int level = std::clamp(gp->currentLevel, 1, 4) - 1;
  if (goal_ == Goal::Pickup && (gp->needlePicked || gp->hammerPicked || gp->shampooPicked || gp->scissorPicked))
    goal_ = Goal::Use;
  if (goal_ == Goal::Use && gp->taskCompleted) goal_ = Goal::Hide, hide_.reset();
  Vec3 me = player->transform().position();
  if (teacher && teacher->activeInHierarchy() && inHerSight(s, *teacher, me + Vec3(0, 1, 0))) return dodge(s, *player, *teacher);
  // A door in the way opens with the task button.
  if (gp->openDoor) tap(s, gp->taskBt.get());
  if (goal_ == Goal::Pickup || goal_ == Goal::Use) {
    engine::Object* spot = s.find(goal_ == Goal::Pickup ? kPickups[level] : kUses[level]);
    if (!spot) return stop(s);
    if (!safeAhead(s, *player, teacher, spot->transform().position())) return stop(s);
    bool there = walkTo(s, *player, spot->transform().position());
    if (there || (gp->taskBt && gp->taskBt->activeInHierarchy())) tap(s, gp->taskBt.get());
    return;
  }
  if (!teacher) return stop(s);
  if (!hide_ || frame_ >= hidePlanAt_) {
    hide_ = hidingSpot(s, *player, *teacher);
    hidePlanAt_ = frame_ + 60;
  }
  if (!hide_) return stop(s);
  if (!safeAhead(s, *player, teacher, *hide_)) return stop(s);
  walkTo(s, *player, *hide_);
}

// Whether the next stretch of the way to `target` stays out of her sight.
bool Autoplay::safeAhead(engine::Scene& s, engine::Object& player, engine::Object* teacher, Vec3 target) {
  if (!teacher || !teacher->activeInHierarchy()) return true;
  Vec3 me = player.transform().position();
  Vec3 next = path_.empty() || glm::length(target - pathGoal_) > 0.1f ? target : path_.front();
  Vec3 d = flat(next - me);
  if (glm::length(d) < 1e-4f) return true;
  Vec3 ahead = me + glm::normalize(d) * std::min(kLookAhead, glm::length(d));
  return !inHerSight(s, *teacher, ahead + Vec3(0, 1, 0));
}

// Steps sideways out of her line of sight, to whichever side the floor
// allows.
void Autoplay::dodge(engine::Scene& s, engine::Object& player, engine::Object& teacher) {
  Vec3 me = player.transform().position();
  Vec3 side = flat(teacher.transform().right());
  for (float sign : {1.0f, -1.0f}) {
    auto p = s.navigation().nearestPoint(me + side * (sign * 2.0f), 0.5f);
    if (p && !inHerSight(s, teacher, *p + Vec3(0, 1, 0))) return steer(s, player, *p);
  }
  steer(s, player, me + side * 2.0f);
}

}  // namespace app
