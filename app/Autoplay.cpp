#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControl.h"
#include "game/gameplay/GPController.h"
#include "game/teacher/Level1.h"
#include "engine/ui/Ui.h"

namespace app {

using engine::flat;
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
// Where she will be is less certain than where she is, but her heading on
// a straight stretch of her way is known.
constexpr float kForeseenMargin = 1.0f;
// Her eyes look slightly down: the ray sinks this much per unit ahead.
constexpr float kSightDrop = 0.105f;
// Her body feels his: closer than this to her counts as seen.
constexpr float kBodyReach = 1.2f;
// What stands between her eyes and the player: everything but the
// triggers and the player himself.
constexpr std::uint32_t kBlockers = ~((1u << 2) | (1u << 8));
// How far ahead in time the bot follows her way, and how finely.
constexpr float kHorizon = 5.0f;
constexpr float kForeseeStep = 0.25f;
constexpr long kFramesBetweenForesights = 6;
// Her turns are found by comparing her heading this far back and ahead;
// below this cosine a turn is swept in steps.
constexpr float kTurnLookout = 0.5f;
constexpr float kStraight = 0.97f;
constexpr int kSweepSteps = 4;
// The player's pace along his way, a little under his walking speed.
constexpr float kPlayerPace = 2.6f;
// A refuge is looked for within this many metres.
constexpr int kRefugeReach = 8;
constexpr long kFramesBetweenRefuges = 20;
// She counts as standing at a destination within this distance of it.
constexpr float kAtDestination = 1.0f;
// The bot lets the result panel show this long before it ends the run.
constexpr long kFramesAfterTheEnd = 60;

// Where a walker starting at way[0] is after `distance` along the way; the
// last point once the way is walked.
Vec3 alongWay(const std::vector<Vec3>& way, float distance) {
  for (size_t i = 1; i < way.size(); ++i) {
    float leg = glm::length(flat(way[i] - way[i - 1]));
    if (distance <= leg) return leg < 1e-4f ? way[i] : way[i - 1] + (way[i] - way[i - 1]) * (distance / leg);
    distance -= leg;
  }
  return way.back();
}

}  // namespace

void Autoplay::reset() {
  goal_ = Goal::Start;
  path_.clear();
  pathGoal_ = Vec3(1e9f);
  her_.clear();
  wayClear_ = false;
  refuge_.reset();
  endedAt_ = -1;
  player_.reset();
  teacher_.reset();
  spot_.reset();
  view_.reset();
  spotGoal_ = Goal::Start;
}

engine::Object* Autoplay::named(engine::Scene& s, engine::Ref<engine::Object>& cache, const char* name) const {
  if (!cache) cache = s.find(name);
  return cache.get();
}

bool Autoplay::tap(engine::Scene& s, engine::Object* o) {
  if (!o || !o->activeInHierarchy() || frame_ < nextTapAt_ || tapUpAt_ >= 0) return false;
  auto* b = o->getComponent<engine::Button>();
  auto* c = o->getComponent<engine::TouchControl>();
  if (b ? !s.service<engine::Ui>().reachable(*b) : (!c || !s.service<engine::Ui>().reachable(*c))) return false;
  engine::Vec2 at = o->get<engine::RectTransform>().screenRect().center();
  s.service<engine::Ui>().queuePointer(kFinger, at, true);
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
  if (!view_) view_ = engine::Camera::main(s);
  engine::Camera* cam = view_.get();
  float yaw = (cam ? cam->transform() : player.transform()).eulerAngles().y;
  Vec3 fwd = engine::fromEuler(0, yaw, 0) * engine::kForward;
  Vec3 right = engine::fromEuler(0, yaw, 0) * engine::kRight;
  s.input().setAxis("Horizontal", glm::dot(d, right), kSource);
  s.input().setAxis("Vertical", glm::dot(d, fwd), kSource);
  float want = engine::wrapAngle(glm::degrees(std::atan2(d.x, d.z)));
  s.input().setAxis("Look X", std::clamp(engine::deltaAngle(yaw, want) / 45.0f, -1.0f, 1.0f), kSource);
}

// The navmesh way from `from` to `target`, `from` first; planned again now
// and then as the player goes.
std::vector<Vec3> Autoplay::wayTo(engine::Scene& s, Vec3 from, Vec3 target) {
  if (glm::length(target - pathGoal_) > 0.1f || frame_ >= replanAt_ || path_.empty()) {
    path_ = s.service<engine::Navigation>().mesh().findPath(from, target);
    pathGoal_ = target;
    replanAt_ = frame_ + kFramesBetweenPlans;
    if (path_.empty()) path_ = {target};
  }
  while (path_.size() > 1 && glm::length(flat(path_.front() - from)) < kArrive) path_.erase(path_.begin());
  std::vector<Vec3> way{from};
  way.insert(way.end(), path_.begin(), path_.end());
  return way;
}

// Follows a navmesh path to `target`; true once there.
bool Autoplay::walkTo(engine::Scene& s, engine::Object& player, Vec3 target) {
  Vec3 at = player.transform().position();
  if (glm::length(flat(target - at)) < kArrive) {
    stop(s);
    return true;
  }
  std::vector<Vec3> way = wayTo(s, at, target);
  steer(s, player, way[1 % way.size()]);
  return false;
}

// Whether her sight ray from `her` would meet a player standing at `at`.
bool Autoplay::seenFrom(engine::Scene& s, const Pose& her, Vec3 at) const {
  Vec3 eye = her.at + Vec3(0, kEyeHeight, 0);
  Vec3 rel = flat(at - eye);
  if (glm::length(rel) < kBodyReach) return true;
  float ahead = glm::dot(rel, her.facing);
  if (ahead < 0 || ahead > 30) return false;
  if (glm::length(rel - her.facing * ahead) > her.margin) return false;
  auto wall = s.service<engine::Physics>().linecast(eye, Vec3(at.x, eye.y - ahead * kSightDrop, at.z), kBlockers);
  return !wall;
}

Autoplay::Pose Autoplay::now(engine::Object& teacher) const {
  Vec3 fwd = flat(teacher.transform().forward());
  fwd = glm::length(fwd) < 1e-4f ? engine::kForward : glm::normalize(fwd);
  return {teacher.transform().position(), fwd, 0, kSightMargin};
}

// Her way over the next seconds: the rest of her agent's path, then on
// from destination to destination of her route.
std::vector<Vec3> Autoplay::routeAhead(engine::Scene& s, game::GPController& gp, engine::Object& teacher) const {
  Vec3 her = teacher.transform().position();
  std::vector<Vec3> way{her};
  auto& route = engine::at(gp.levels, gp.currentLevel - 1, "levels")->get<game::Level1>().destinations;
  auto* agent = teacher.getComponent<engine::NavMeshAgent>();
  size_t next = static_cast<size_t>(std::max(gp.destinyCount, 0));
  bool walking = agent && agent->isActiveAndEnabled() && agent->hasPath();
  if (walking) {
    std::vector<Vec3> corners = agent->path();
    way.insert(way.end(), corners.begin(), corners.end());
    ++next;
  } else if (next < route.size() && glm::length(flat(route[next]->transform().position() - her)) < kAtDestination) {
    ++next;
  }
  float length = 0, reach = (agent ? agent->speed : 1.0f) * kHorizon;
  for (size_t i = 1; i < way.size(); ++i) length += glm::length(flat(way[i] - way[i - 1]));
  for (; next < route.size() && length < reach; ++next) {
    std::vector<Vec3> leg = s.service<engine::Navigation>().mesh().findPath(way.back(),
                                                                            route[next]->transform().position());
    for (Vec3 p : leg) {
      length += glm::length(flat(p - way.back()));
      way.push_back(p);
    }
  }
  return way;
}

// Where she stands and looks now and at steps over the next seconds.
std::vector<Autoplay::Pose> Autoplay::foresee(engine::Scene& s, game::GPController& gp, engine::Object& teacher) const {
  std::vector<Pose> poses{now(teacher)};
  if (gp.caught) return poses;
  std::vector<Vec3> way = routeAhead(s, gp, teacher);
  auto* agent = teacher.getComponent<engine::NavMeshAgent>();
  float speed = agent ? agent->speed : 1.0f;
  for (float t = kForeseeStep; t <= kHorizon; t += kForeseeStep) {
    float d = speed * t;
    Vec3 at = alongWay(way, d);
    Vec3 out = flat(alongWay(way, d + kTurnLookout) - at);
    if (glm::length(out) < 1e-3f) continue;
    Vec3 in = flat(at - alongWay(way, std::max(0.0f, d - kTurnLookout)));
    out = glm::normalize(out);
    in = glm::length(in) < 1e-3f ? out : glm::normalize(in);
    // Turning at a corner she sweeps her sight across every heading in
    // between.
    int sweep = glm::dot(in, out) < kStraight ? kSweepSteps : 0;
    for (int k = 0; k <= sweep; ++k) {
      Vec3 facing = sweep ? glm::normalize(glm::mix(in, out, float(k) / sweep) + Vec3(1e-5f)) : out;
      poses.push_back({at, facing, t, kForeseenMargin});
    }
  }
  return poses;
}

// Whether a player walking `way` now, and staying at its end, stays out of
// her sight over the next seconds.
bool Autoplay::unseenAlong(engine::Scene& s, const std::vector<Vec3>& way) const {
  for (const Pose& her : her_)
    if (seenFrom(s, her, alongWay(way, kPlayerPace * her.t) + Vec3(0, 1, 0))) return false;
  return true;
}

// Whether a place lies in or next to one of the zones where she would
// notice the player.
bool Autoplay::inCatchZone(const std::vector<engine::Object*>& zones, Vec3 at) const {
  for (engine::Object* zone : zones) {
    auto* box = zone->getComponent<engine::BoxCollider>();
    if (!box) continue;
    Vec3 half = box->size.get() * 0.5f + Vec3(1.0f);
    Vec3 rel = glm::abs(flat(at - (zone->transform().position() + box->center.get())));
    if (rel.x < half.x && rel.z < half.z) return true;
  }
  return false;
}

// The nearest reachable place the player can walk to and wait at unseen
// over the next seconds.
std::optional<Vec3> Autoplay::refuge(engine::Scene& s, Vec3 me) const {
  std::vector<Vec3> probes;
  for (int ix = -kRefugeReach; ix <= kRefugeReach; ++ix)
    for (int iz = -kRefugeReach; iz <= kRefugeReach; ++iz) probes.push_back(me + Vec3(ix, 0, iz));
  std::sort(probes.begin(), probes.end(),
            [&](Vec3 a, Vec3 b) { return glm::length(flat(a - me)) < glm::length(flat(b - me)); });
  std::vector<engine::Object*> zones = s.findAllWithTag("Catch");
  for (Vec3 probe : probes) {
    auto p = s.service<engine::Navigation>().nearestPoint(probe, 0.5f);
    if (!p || inCatchZone(zones, *p)) continue;
    std::vector<Vec3> way = s.service<engine::Navigation>().mesh().findPath(me, *p);
    if (way.empty()) continue;
    way.insert(way.begin(), me);
    if (unseenAlong(s, way)) return *p;
  }
  return std::nullopt;
}

void Autoplay::step(engine::Scene& s) {
  ++frame_;
  if (tapUpAt_ >= 0 && frame_ >= tapUpAt_) {
    s.service<engine::Ui>().queuePointer(kFinger, pendingTap_, false);
    tapUpAt_ = -1;
  }
  if (s.sceneIndex() != scene_) {
    scene_ = s.sceneIndex();
    reset();
    stop(s);
  }
  if (scene_ != kGameplayScene) return;
  game::GPController* gp = game::GPController::gpScript(s);
  engine::Object* player = named(s, player_, "Player");
  if (!gp || !player) return;
  watchForTheEnd(s, *gp);
  if (goal_ == Goal::Start) {
    // A hint card over the briefing goes first, as a player would put it away.
    if (tap(s, s.find("SkipBt"))) return;
    if (tap(s, s.find("PlayBt"))) goal_ = Goal::Pickup;
    return;
  }
  bool controls = !gp->controlles.empty() && gp->controlles.front() && gp->controlles.front()->activeInHierarchy();
  if (!controls) return stop(s);
  engine::Object* teacher = named(s, teacher_, "Teacher");
  play(s, *gp, *player, teacher && teacher->activeInHierarchy() ? teacher : nullptr);
}

// A second after the result panel shows, the run ends when the bot was
// asked to end it.
void Autoplay::watchForTheEnd(engine::Scene& s, game::GPController& gp) {
  if (!endRun_) return;
  bool ended = (gp.completePanel && gp.completePanel->activeInHierarchy()) ||
               (gp.failPanel && gp.failPanel->activeInHierarchy());
  if (ended && endedAt_ < 0) endedAt_ = frame_;
  if (endedAt_ >= 0 && frame_ - endedAt_ >= kFramesAfterTheEnd) s.quit();
}

void Autoplay::play(engine::Scene& s, game::GPController& gp, engine::Object& player, engine::Object* teacher) {
  int level = std::clamp(gp.currentLevel, 1, 4) - 1;
  if (goal_ == Goal::Pickup && (gp.needlePicked || gp.hammerPicked || gp.shampooPicked || gp.scissorPicked))
    goal_ = Goal::Use;
  if (goal_ == Goal::Use && gp.taskCompleted) goal_ = Goal::Hide;
  if (!teacher) her_.clear();
  if (teacher && seenFrom(s, now(*teacher), player.transform().position() + Vec3(0, 1, 0)))
    return dodge(s, player, *teacher);
  bool fresh = teacher && frame_ >= foreseeAt_;
  if (fresh) {
    her_ = foresee(s, gp, *teacher);
    foreseeAt_ = frame_ + kFramesBetweenForesights;
  }
  // A door in the way opens with the task button.
  if (gp.openDoor) tap(s, gp.taskBt.get());
  if (goal_ == Goal::Hide) return keepHidden(s, player);
  if (spotGoal_ != goal_) spot_.reset(), spotGoal_ = goal_;
  engine::Object* spot = named(s, spot_, goal_ == Goal::Pickup ? kPickups[level] : kUses[level]);
  if (!spot) return stop(s);
  approach(s, gp, player, spot->transform().position(), fresh || !teacher);
}

// Goes for `target` while that keeps the player unseen; else waits where
// he is, or takes refuge. `look`: her way ahead is new, look along it again.
void Autoplay::approach(engine::Scene& s, game::GPController& gp, engine::Object& player, Vec3 target, bool look) {
  Vec3 me = player.transform().position();
  if (look) wayClear_ = unseenAlong(s, wayTo(s, me, target));
  if (!wayClear_) return keepHidden(s, player);
  refuge_.reset();
  bool there = walkTo(s, player, target);
  if (there || (gp.taskBt && gp.taskBt->activeInHierarchy())) tap(s, gp.taskBt.get());
}

void Autoplay::keepHidden(engine::Scene& s, engine::Object& player) {
  Vec3 me = player.transform().position();
  if (!refuge_ && unseenAlong(s, {me})) return stop(s);
  if (!refuge_ || frame_ >= refugeAt_) {
    refuge_ = refuge(s, me);
    refugeAt_ = frame_ + kFramesBetweenRefuges;
  }
  if (!refuge_ || walkTo(s, player, *refuge_)) {
    refuge_.reset();
    stop(s);
  }
}

// Steps sideways out of her line of sight, to whichever side the floor
// allows.
void Autoplay::dodge(engine::Scene& s, engine::Object& player, engine::Object& teacher) {
  Vec3 me = player.transform().position();
  Vec3 side = flat(teacher.transform().right());
  for (float sign : {1.0f, -1.0f}) {
    auto p = s.service<engine::Navigation>().nearestPoint(me + side * (sign * 2.0f), 0.5f);
    if (p && !seenFrom(s, now(teacher), *p + Vec3(0, 1, 0))) return steer(s, player, *p);
  }
  steer(s, player, me + side * 2.0f);
}

}  // namespace app
