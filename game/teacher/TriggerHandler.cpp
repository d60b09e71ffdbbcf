/*
 * Turns trigger contacts into play: the tag of the carrying object decides who reacts, the tag of
 * the touched one decides how. A destination the teacher enters goes through reachStop to arrive,
 * where a row of the arrival table picks her pose, animation, sequence and follow-up;
 * NextDestination then raises destinyCount and sends her on, and CheckResult plays the level's
 * success or failure. While the controller's `caught` is set, destinations are only remembered,
 * and pursuitGivenUp works through them later. Level, route count and flags live in GPController,
 * fetched through the scene at each use.
 */
#include "game/teacher/TriggerHandler.h"

#include <array>
#include <iterator>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/GPController.h"
#include "game/teacher/Level1.h"

namespace game {

namespace {

// Given to a trigger once it has been used: the tag tests no longer match it, so it does not fire
// twice.
constexpr const char* kUntagged = "Untagged";
constexpr int kAny = -1;

// The view of each level's result scene, level 1 first.
constexpr std::array<const char*, 4> kResultViews = {"FullCam", "FullCam2", "BathCam", "FullCam2"};

// The in-range flag of a door or item trigger's tag; null for other tags.
bool GPController::*inRangeFlag(std::string_view tag) {
  // Enter and exit both go through this one mapping, so the flag set on the way in is the flag
  // cleared on the way out.
  if (tag == "Door") return &GPController::openDoor;
  if (tag == "Needle") return &GPController::inNeedle;
  if (tag == "Hammer") return &GPController::inHammer;
  if (tag == "Shampoo") return &GPController::inShampoo;
  if (tag == "Scissor") return &GPController::inScissor;
  return nullptr;
}

}  // namespace

// What the teacher does on arriving at a destination of her route.
struct TriggerHandler::Arrival {
  int level;                                       // kAny: every level
  int destination;                                 // the destinyCount on arrival; kAny: every one
  bool placeHere;                                  // she takes the trigger's pose before she animates
  const char* animation;                           // null: none
  engine::Sequence (TriggerHandler::*sequence)();  // null: none
  const char* then;                                // the delayed call; null: the result check at once
  // Seconds before `then` is called; not read when `then` is null.
  float after;
};

// Looks up the row for an arrival. The table is built on the first call and lives on, so the
// returned reference stays valid.
const TriggerHandler::Arrival& TriggerHandler::arrivalAt(int level, int destination) {
  // The first row that matches holds; the last matches everything.
  static const Arrival table[] = {
      {1, 0, false, "Morning", &TriggerHandler::GoodMorning, "NextDestination", 4.0f},
      {1, kAny, false, "Idle", nullptr, "NextDestination", 4.0f},
      {3, 0, true, "OpenTab", &TriggerHandler::OpenTab, "NextDestination", 4.0f},
      {3, 7, false, nullptr, nullptr, nullptr, 0.0f},
      {3, 8, false, "InTub", &TriggerHandler::TakeBath, "NextDestination", 3.5f},
      {3, 9, true, "Shocked", nullptr, "CallLevelComplete", 3.0f},
      {4, 0, false, "Idle", &TriggerHandler::SeeDress, "NextDestination", 4.0f},
      {kAny, kAny, false, "Idle", nullptr, "NextDestination", 3.5f},
  };
  // Order matters: {1, 0} must stand before {1, kAny}. Level 1 at count 0 gets "Morning", at count
  // 2 "Idle" for 4 seconds; level 2 has no row of its own and falls to the last, "Idle" for 3.5.
  for (const Arrival& a : table)
    if ((a.level == kAny || a.level == level) && (a.destination == kAny || a.destination == destination)) return a;
  return table[std::size(table) - 1];
}

// Either may be missing here, since the player and the catch zones carry this component too;
// agent() and animator() throw only when one is really needed.
void TriggerHandler::start() {
  nm = object().getComponent<engine::NavMeshAgent>();
  anim = object().getComponent<engine::Animator>();
}

// The teacher's door test comes after reachStop, which retags only destinations, so a door still
// has its tag when openDoor is reached.
void TriggerHandler::onTriggerEnter(engine::Collider& collider) {
  engine::Object& other = collider.object();
  if (carriedBy("Player")) noticeTask(other);
  if (carriedBy("Teacher")) reachStop(other);
  else if (carriedBy("Catch") && other.compareTag("Player") && !gp().caught) gp().caught = true;
  if (carriedBy("Player") && other.compareTag("Fail")) failOn(other);
  if (carriedBy("Teacher") && other.compareTag("Door")) openDoor(other);
}

// Leaving any door or item trigger hides the task button, whoever leaves
// and whatever other trigger the player still stands in.
void TriggerHandler::onTriggerExit(engine::Collider& collider) {
  // A stop she has walked out of must not count as reached when the pursuit ends.
  if (carriedBy("Teacher")) trackStop(collider.object(), false);
  bool GPController::*flag = inRangeFlag(collider.object().tag());
  if (!flag) return;
  GPController& g = gp();
  g.*flag = false;
  g.taskBt->setActive(false);
}

// `caught` must be cleared before this call: while it is set, the list is emptied and no stop
// reacts. The list is moved to a local first because reachStop can change passedStops.
void TriggerHandler::pursuitGivenUp() {
  std::vector<engine::Ref<engine::Object>> stops = std::move(passedStops);
  passedStops.clear();
  for (engine::Ref<engine::Object>& stop : stops)
    if (stop && !gp().caught) reachStop(*stop);
}

// A pursuing teacher runs through destinations: they keep their tag and
// react when she comes by again, or when she gives up inside them.
void TriggerHandler::reachStop(engine::Object& other) {
  bool stop = other.compareTag("Destiny") || other.compareTag("FinalDestiny");
  if (!stop) return;
  // The tag stays as it is here, so the same stop can still start its scene later.
  if (gp().caught) {
    trackStop(other, true);
    return;
  }
  if (other.compareTag("Destiny")) arrive(other);
  else reachFinal(other);
}

// Erasing before adding keeps one entry per stop however often she enters it, and drops handles
// that no longer point to an object.
void TriggerHandler::trackStop(engine::Object& other, bool inside) {
  std::erase_if(passedStops, [&](const engine::Ref<engine::Object>& s) { return !s || s.get() == &other; });
  if (inside) passedStops.emplace_back(&other);
}

// A door goes to doorObj, while needle, hammer, shampoo and scissor share otherObj, so the item
// entered last is the one held there.
void TriggerHandler::noticeTask(engine::Object& other) {
  bool GPController::*flag = inRangeFlag(other.tag());
  if (!flag) return;
  GPController& g = gp();
  if (flag == &GPController::openDoor) g.doorObj = &other;
  else g.otherObj = &other;
  g.*flag = true;
  g.offerTask(other);
}

void TriggerHandler::arrive(engine::Object& destination) {
  destination.setTag(kUntagged);
  // Off before placeAt moves her and while her scene plays; NextDestination turns it on again.
  agent().setEnabled(false);
  GPController& g = gp();
  const Arrival& a = arrivalAt(g.currentLevel, g.destinyCount);
  if (a.placeHere) placeAt(destination);
  if (a.animation) animator().play(a.animation);
  // The sequence and the delayed call run side by side, neither waiting for the other, so a change
  // to one's timing must be checked against the other's.
  if (a.sequence) run((this->*a.sequence)());
  if (a.then) invoke(a.then, a.after);
  else CheckResult();
}

// Needs no table row: whatever destinyCount is, the result check follows at once.
void TriggerHandler::reachFinal(engine::Object& destination) {
  destination.setTag(kUntagged);
  agent().setEnabled(false);
  CheckResult();
}

void TriggerHandler::failOn(engine::Object& trigger) {
  trigger.setTag(kUntagged);
  gp().LevelFail(Failure::FailTrigger);
}

// The door swings open by its own animation; unlike the player's door
// action no sound plays.
void TriggerHandler::openDoor(engine::Object& door) {
  door.setTag(kUntagged);
  for (engine::Animator* a : door.getComponentsInChildren<engine::Animator>()) a->setEnabled(true);
}

void TriggerHandler::CheckResult() {
  GPController& g = gp();
  g.HideControlles();
  g.endPlay();
  // The controls are gone and play has ended even for a level outside 1 to 4; the return keeps the
  // index below in range. Level 3 reads entry 2, "BathCam".
  if (g.currentLevel < 1 || g.currentLevel > static_cast<int>(kResultViews.size())) return;
  setView("CCTV", false);
  setView(kResultViews[g.currentLevel - 1], true);
  if (g.taskCompleted) showSuccess(g.currentLevel);
  else showFailure(g.currentLevel);
}

void TriggerHandler::showSuccess(int level) {
  switch (level) {
    case 1:
      placeAtMarker("SitPosition2");
      animator().play("Needle");
      invoke("PlayMoanSound", 1.472f);
      invoke("CallLevelComplete", 6.0f);
      break;
    case 2:
      placeAtMarker("TeacherPos2");
      animator().play("GetHurt");
      invoke("CallLevelComplete", 2.5f);
      break;
    case 3:
      // The bath goes on: destinations 8 and 9 end the level.
      animator().play("Idle");
      // The change is over after 0.5 seconds, well before the 2.8 at which she walks on to
      // destination 8.
      run(ChangeClothes());
      invoke("NextDestination", 2.8f);
      break;
    default:
      animator().play("GetHurt");
      invoke("CallLevelComplete", 2.5f);
      break;
  }
}

// Only level 1 has a scene for failing, with 2 seconds to sit down; the others fail at once.
void TriggerHandler::showFailure(int level) {
  if (level != 1) {
    CallLevelFail();
    return;
  }
  placeAtMarker("SitPosition");
  animator().play("Sit");
  invoke("CallLevelFail", 2.0f);
}

void TriggerHandler::NextDestination() {
  GPController& g = gp();
  // Raised before the lookup, so leaving the first stop turns count 0 into 1 and activates entry 1
  // of the list.
  ++g.destinyCount;
  // A route too short ends here, with the agent still off: she stands.
  engine::at(levelRoot().get<Level1>().destinations, g.destinyCount, "Level1 destinations")->setActive(true);
  agent().setEnabled(true);
  animator().play("Walk");
}

void TriggerHandler::PlayMoanSound() { scene().get("MoanSound").get<engine::AudioSource>().play(); }

void TriggerHandler::CallLevelComplete() { gp().LevelComplete(); }

// Only the result check fails the level by this name: her route ended first.
void TriggerHandler::CallLevelFail() { gp().LevelFail(Failure::TooLate); }

// Its 4 seconds equal the delay in the table's {1, 0} row, so the controls come back as she sets
// off.
engine::Sequence TriggerHandler::GoodMorning() {
  co_await engine::wait(4.0);
  setView("CCTV", true);
  setView("MorningCam", false);
  gp().ShowControlles();
}

// Takes 2.0 + 1.5 = 3.5 seconds, half a second less than the 4.0 before she leaves.
engine::Sequence TriggerHandler::OpenTab() {
  co_await engine::wait(2.0);
  gp().tabParticles->setActive(true);
  co_await engine::wait(1.5);
  setView("CCTV", true);
  setView("BathCam", false);
  gp().ShowControlles();
}

engine::Sequence TriggerHandler::SeeDress() {
  co_await engine::wait(4.0);
  setView("CCTV", true);
  setView("ScenaryCam", false);
  gp().ShowControlles();
}

engine::Sequence TriggerHandler::ChangeClothes() {
  GPController& g = gp();
  g.setMainTexture(g.teacherMat, g.teacherBath);
  co_await engine::wait(0.5);
  // The controller is fetched anew, not kept across the wait.
  gp().handBottle->setActive(true);
  levelRoot().child("TubWater").setActive(true);
  levelRoot().child("Shampoo").setActive(false);
}

// Ends after 1.0 + 0.5 + 0.6 = 2.1 seconds, inside the 3.5 before she moves on; the particles show
// for the last 0.6.
engine::Sequence TriggerHandler::TakeBath() {
  co_await engine::wait(1.0);
  placeAtMarker("TakeBathPos");
  gp().handBottle->setActive(false);
  co_await engine::wait(0.5);
  setView("ShampooParticles", true);
  co_await engine::wait(0.6);
  setView("ShampooParticles", false);
  setView("Cap", false);
  gp().teacherHead->setActive(true);
}

GPController& TriggerHandler::gp() const { return GPController::instance(scene(), "TriggerHandler"); }

engine::NavMeshAgent& TriggerHandler::agent() const {
  if (!nm) throw engine::ContentError("TriggerHandler on '" + object().path() + "' has no NavMeshAgent");
  return *nm;
}

engine::Animator& TriggerHandler::animator() const {
  if (!anim) throw engine::ContentError("TriggerHandler on '" + object().path() + "' has no Animator");
  return *anim;
}

engine::Object& TriggerHandler::levelRoot() const {
  GPController& g = gp();
  // Levels count from 1 and the list from 0: level 1 is entry 0.
  return *engine::at(g.levels, g.currentLevel - 1, "GPController levels");
}

// The name is looked up among the children of the carrying object, whereas placeAtMarker searches
// the scene.
void TriggerHandler::setView(std::string_view child, bool on) const { object().child(child).setActive(on); }

void TriggerHandler::placeAt(const engine::Object& marker) {
  transform().setPosition(marker.transform().position());
  transform().setRotation(marker.transform().rotation());
}

void TriggerHandler::placeAtMarker(std::string_view name) { placeAt(scene().get(name)); }

void TriggerHandler::registerType(engine::TypeRegistry& r) {
  // The delayed calls name their methods by these strings, in the arrival table and in showSuccess
  // and showFailure, so a rename must change both.
  r.add<TriggerHandler>("TriggerHandler")
      .op("CheckResult", &TriggerHandler::CheckResult)
      .op("NextDestination", &TriggerHandler::NextDestination)
      .op("PlayMoanSound", &TriggerHandler::PlayMoanSound)
      .op("CallLevelComplete", &TriggerHandler::CallLevelComplete)
      .op("CallLevelFail", &TriggerHandler::CallLevelFail);
}

}  // namespace game
