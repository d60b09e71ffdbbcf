/*
 * Carries a level from the stored number to its end panel. Waking publishes this controller to the
 * scene and settles the level; pressing play then switches on that level's root, places the
 * teacher and picks her opening view. A level ends in LevelComplete or failWith, which both stop
 * the clock, clear gameStart, call endPlay and show a panel. Because pausing and both endings
 * leave the time scale at 0, the methods that resume play or load a scene set it back to 1 first.
 */
#include "game/gameplay/GPController.h"

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Material.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/HidingPlace.h"
#include "game/gameplay/Progress.h"
#include "game/gameplay/StarRating.h"
#include "game/gameplay/TaskLabel.h"

namespace game {

namespace {

// Scene indices as requestLoad takes them, so they have to follow the order of the game's scenes.
constexpr int kMenuScene = 0;
constexpr int kLevelSelectScene = 1;
constexpr float kTvOpening = 3.2f;
// The two waits of CatchPlayer, one after the other: the fail panel comes 2.0 + 3.0 = 5.0 after
// the catch begins.
constexpr double kCatchRun = 2.0;
constexpr double kCatchScene = 3.0;

// The opening view of each level, level 1 first.
const std::array<const char*, 4> kOpeningViews = {"MorningCam", "TvCam", "BathCam", "ScenaryCam"};

}  // namespace

// awake fills this slot, so a caller that runs before it gets null.
GPController* GPController::gpScript(engine::Scene& scene) { return scene.current<GPController>().get(); }

GPController& GPController::instance(engine::Scene& scene, std::string_view who) {
  if (GPController* gp = gpScript(scene)) return *gp;
  throw engine::ContentError(std::string(who) + ": the scene has no GPController");
}

void GPController::awake() {
  scene().current<GPController>() = this;
  progress::giveDefaults(scene().store(), scene().log());
  int stored = scene().store().getInt(progress::kCurrentLevel);
  // Only currentLevel takes the corrected number; nothing here writes it back to the store.
  // NextLevel counts on from currentLevel, not from the stored value.
  currentLevel = progress::levelToPlay(stored);
  if (currentLevel != stored)
    scene().log().line("GPController: stored level " + std::to_string(stored) +
                       " is not a level of the game; playing level 1");
}

void GPController::start() {
  clock().setTimeScale(1);
  HideControlles();
}

void GPController::update() {
  if (scene().input().getButtonDown("Fire")) PerformTask();
}

engine::NavMeshAgent& GPController::agent() const { return teacher->get<engine::NavMeshAgent>(); }

engine::Animator& GPController::animator() const { return teacher->get<engine::Animator>(); }

void GPController::setTeacherView(std::string_view name, bool on) const { teacher->child(name).setActive(on); }

void GPController::setMainTexture(const engine::Asset& material, const engine::Asset& texture) {
  sceneMaterial(material).mainTexture = texture;
}

// The first call for a path copies the loaded material and points the scene's matching renderers
// at the copy; later calls return that copy without walking the scene again.
engine::Material& GPController::sceneMaterial(const engine::Asset& material) {
  // A reference into the map: a new path gets an empty pointer here, and the assignment to own
  // below fills the map entry itself.
  std::shared_ptr<engine::Material>& own = ownMaterials_[material.path];
  if (own) return *own;
  own = std::make_shared<engine::Material>(*engine::Material::load(scene().content(), material.path));
  scene().forEachObject([&](engine::Object& o) {
    for (auto& c : o.components())
      if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get()); r && r->material.path == material.path)
        r->setSharedMaterial(own);
  });
  return *own;
}

// Levels count from 1 and the list from 0, so level 3 is levels[2]. The opening views are indexed
// the same way.
engine::Object& GPController::levelRoot() const { return *engine::at(levels, currentLevel - 1, "levels"); }

// Only level 2 delays its start and brings the controls up from here, through StartLevel. The
// other levels let the teacher walk at once, and this method leaves their controls as they are.
void GPController::PlayButton() {
  engine::Object& root = levelRoot();
  root.setActive(true);
  engine::Transform& start = root.child("TeacherPos").transform();
  teacher->transform().setPosition(start.position());
  teacher->transform().setRotation(start.rotation());
  teacher->setActive(true);
  setMainTexture(teacherMat, teacherRegular);
  const char* opening = engine::at(kOpeningViews, currentLevel - 1, "opening views");
  // Off while the opening is set up. Level 2 returns with it still off, so she cannot walk away
  // from the television; StartLevel turns it on again.
  agent().setEnabled(false);
  if (currentLevel == 2) {
    animator().play("WatchTv");
    setTeacherView("CCTV", false);
    setTeacherView(opening, true);
    setMainTexture(tvMat, tvShow);
    // The teacher stands still in front of the television until then.
    invoke("StartLevel", kTvOpening);
    return;
  }
  setTeacherView("CCTV", false);
  setTeacherView(opening, true);
  agent().setEnabled(true);
}

void GPController::StartLevel() {
  animator().play("Walk");
  agent().setEnabled(true);
  setTeacherView("CCTV", true);
  // The same view PlayButton turned on as level 2's entry in kOpeningViews, so a new name there
  // has to be changed here too.
  setTeacherView("TvCam", false);
  ShowControlles();
}

void GPController::offerTask(const engine::Object& trigger) {
  // Triggers can still be entered after play has ended; without this they would bring back the
  // button endPlay has hidden.
  if (playOver_) return;
  if (taskLabel) {
    const TaskLabel* says = trigger.getComponent<TaskLabel>();
    // A trigger without a TaskLabel clears the text, or the button would still show the words of
    // the trigger before it.
    taskLabel->setText(says ? says->label : std::string());
  }
  taskBt->setActive(true);
}

// A catch comes through here twice, at its start and again from failWith; the second call sets the
// same state once more.
void GPController::endPlay() {
  playOver_ = true;
  if (taskBt) taskBt->setActive(false);
  if (carriedIcons) carriedIcons->setActive(false);
}

void GPController::HideControlles() {
  for (auto& c : controlles) c->setActive(false);
}

void GPController::ShowControlles() {
  for (auto& c : controlles) c->setActive(true);
  // Has to follow the loop, which would otherwise switch back on whatever the hiding place keeps
  // away from a hidden player.
  if (hidingSpot && hidingSpot->hidden()) hidingSpot->keepControlsAway();
}

// A sequence that runs across frames: all before the first wait happens at once, so the player
// loses the controls and the task button as the chase view comes on.
engine::Sequence GPController::CatchPlayer() {
  HideControlles();
  endPlay();
  animator().play("Run");
  setTeacherView("CCTV", false);
  setTeacherView("FullCam", true);
  // She keeps running after the player meanwhile.
  co_await engine::wait(kCatchRun);
  // The agent moves her during the run, so it goes off before the catch animation; otherwise she
  // could slide on along her path while playing it.
  agent().setEnabled(false);
  animator().play("Catch");
  playerCaught->setActive(true);
  co_await engine::wait(kCatchScene);
  caught = false;
  LevelFail(Failure::Caught);
}

void GPController::PauseButton() {
  clock().setTimeScale(0);
  gameStart = false;
  pausePanel->setActive(true);
  // Instance may give null; then no ad is asked for and the pause goes on as usual. Both end
  // panels handle it the same way.
  if (AdsManager* ads = AdsManager::Instance(scene())) ads->ShowInterstitail();
}

void GPController::Resume() {
  clock().setTimeScale(1);
  // Set to true whatever it was before the pause; the earlier value is not kept.
  gameStart = true;
  pausePanel->setActive(false);
}

void GPController::Restart() {
  clock().setTimeScale(1);
  // Loads the scene that is running, whose new controller reads the level from the store again in
  // awake.
  scene().requestLoad(scene().sceneIndex());
}

void GPController::NextLevel() {
  clock().setTimeScale(1);
  int next = progress::levelAfter(currentLevel);
  // Stored before the load is requested, since the next gameplay scene learns its level only from
  // the store.
  scene().store().setInt(progress::kCurrentLevel, next);
  // After the last level the gameplay scene starts over at level 1.
  scene().requestLoad(next == 1 ? scene().sceneIndex() : kLevelSelectScene);
}

void GPController::Home() {
  clock().setTimeScale(1);
  scene().requestLoad(kMenuScene);
}

void GPController::LevelComplete() {
  clock().setTimeScale(0);
  gameStart = false;
  // The unlock, the coins and the stars reach the store together or not at
  // all; a write the file refuses stays in memory as always.
  engine::Store& store = scene().store();
  store.transaction([&] {
    progress::completeLevel(store, currentLevel);
    // Without a StarRating on this object the level is still completed; only the rating is left
    // out.
    if (StarRating* rating = object().getComponent<StarRating>()) rating->rate();
  });
  std::string earned = "+";
  earned += std::to_string(progress::kCoinsPerLevel);
  coinsEarned->setText(earned);
  // Read after the transaction, so the total shows what completing the level left in the store.
  coinsTotal->setText(std::to_string(scene().store().getInt(progress::kCoins)));
  endPlay();
  completePanel->setActive(true);
  if (AdsManager* ads = AdsManager::Instance(scene())) ads->showLudexAdmob();
}

// Both overloads end in failWith, so a failure stops play the same way with or without a reason;
// only the text differs.
void GPController::LevelFail(Failure why) { failWith(reasonFor(why)); }

void GPController::LevelFail() { failWith(""); }

void GPController::failWith(const std::string& reason) {
  clock().setTimeScale(0);
  gameStart = false;
  // Set even when the reason is empty, which blanks any text the line held before.
  failReason->setText(reason);
  endPlay();
  failPanel->setActive(true);
  if (AdsManager* ads = AdsManager::Instance(scene())) ads->ShowInterstitail();
}

// Returns a reference to one of this controller's own strings, not a copy. The switch has no
// default, so a compiler that checks enum switches can point out a new Failure without a case;
// until it gets one, it would read as a fail trigger.
const std::string& GPController::reasonFor(Failure why) const {
  switch (why) {
    case Failure::Caught: return caughtReason;
    case Failure::TimeUp: return timeUpReason;
    case Failure::TooLate: return tooLateReason;
    case Failure::FailTrigger: break;
  }
  return failTriggerReason;
}

// Field and op names are what content refers to, so renaming one breaks its bindings. StartLevel
// is listed although it is private, and has to match the string PlayButton passes to invoke. The
// cast on LevelFail picks the overload without a reason, as the bare name would be ambiguous.
void GPController::registerType(engine::TypeRegistry& r) {
  r.add<GPController>("GPController")
      .field("player", &GPController::player)
      .field("playerCaught", &GPController::playerCaught)
      .field("knife", &GPController::knife)
      .field("needle", &GPController::needle)
      .field("sofaNeedle", &GPController::sofaNeedle)
      .field("hammer", &GPController::hammer)
      .field("shampoo", &GPController::shampoo)
      .field("handBottle", &GPController::handBottle)
      .field("scissor", &GPController::scissor)
      .field("dress", &GPController::dress)
      .field("tabParticles", &GPController::tabParticles)
      .field("teacher", &GPController::teacher)
      .field("teacherHead", &GPController::teacherHead)
      .field("otherObj", &GPController::otherObj)
      .field("doorObj", &GPController::doorObj)
      .field("taskBt", &GPController::taskBt)
      .field("taskLabel", &GPController::taskLabel)
      .field("carriedIcons", &GPController::carriedIcons)
      .field("pausePanel", &GPController::pausePanel)
      .field("failPanel", &GPController::failPanel)
      .field("completePanel", &GPController::completePanel)
      .field("failReason", &GPController::failReason)
      .field("caughtReason", &GPController::caughtReason)
      .field("timeUpReason", &GPController::timeUpReason)
      .field("tooLateReason", &GPController::tooLateReason)
      .field("failTriggerReason", &GPController::failTriggerReason)
      .field("coinsEarned", &GPController::coinsEarned)
      .field("coinsTotal", &GPController::coinsTotal)
      .field("controlles", &GPController::controlles)
      .field("levels", &GPController::levels)
      .field("currentLevel", &GPController::currentLevel)
      .field("destinyCount", &GPController::destinyCount)
      .field("objectiveText", &GPController::objectiveText)
      .field("tvMat", &GPController::tvMat)
      .field("teacherMat", &GPController::teacherMat)
      .field("tvShow", &GPController::tvShow)
      .field("tvBroke", &GPController::tvBroke)
      .field("teacherBath", &GPController::teacherBath)
      .field("teacherRegular", &GPController::teacherRegular)
      .field("gameStart", &GPController::gameStart)
      .field("gameFailed", &GPController::gameFailed)
      .field("taskCompleted", &GPController::taskCompleted)
      .field("inNeedle", &GPController::inNeedle)
      .field("needlePicked", &GPController::needlePicked)
      .field("inHammer", &GPController::inHammer)
      .field("hammerPicked", &GPController::hammerPicked)
      .field("inShampoo", &GPController::inShampoo)
      .field("shampooPicked", &GPController::shampooPicked)
      .field("inScissor", &GPController::inScissor)
      .field("scissorPicked", &GPController::scissorPicked)
      .field("openDoor", &GPController::openDoor)
      .field("caught", &GPController::caught)
      .op("PlayButton", &GPController::PlayButton)
      .op("StartLevel", &GPController::StartLevel)
      // Content binds these by name as the game has always spelt them:
      // "Controlles" stays, or every button bound to them breaks.
      .op("HideControlles", &GPController::HideControlles)
      .op("ShowControlles", &GPController::ShowControlles)
      .op("PerformTask", &GPController::PerformTask)
      .op("PauseButton", &GPController::PauseButton)
      .op("Resume", &GPController::Resume)
      .op("Restart", &GPController::Restart)
      .op("NextLevel", &GPController::NextLevel)
      .op("Home", &GPController::Home)
      .op("LevelComplete", &GPController::LevelComplete)
      .op("LevelFail", static_cast<void (GPController::*)()>(&GPController::LevelFail));
}

}  // namespace game
