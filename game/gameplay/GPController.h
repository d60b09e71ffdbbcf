#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Scene;
class Text;
class TypeRegistry;
class NavMeshAgent;
class Animator;
class Material;
}  // namespace engine

namespace game {

class HidingPlace;

// Why a level failed, for the fail panel to say.
enum class Failure {
  Caught,       // the teacher caught the player
  TimeUp,       // the countdown ran out
  TooLate,      // her route ended with the prank not done
  FailTrigger,  // the player walked into a fail trigger
};

// The gameplay scene's controller: sets the stored level up when play is
// pressed, shows and hides the on-screen controls, polls the task input,
// runs the catch, and handles pause, resume, restart, next level, home,
// level completed and level failed. The teacher's parts, the task actions,
// the timer and the objective typing share its flags through gpScript.
class GPController : public engine::Component {
 public:
  engine::Ref<engine::Object> player;
  engine::Ref<engine::Object> playerCaught;
  // The hand-held prop holder, shown while an item is carried.
  engine::Ref<engine::Object> knife;
  engine::Ref<engine::Object> needle;
  engine::Ref<engine::Object> sofaNeedle;
  engine::Ref<engine::Object> hammer;
  engine::Ref<engine::Object> shampoo;
  engine::Ref<engine::Object> handBottle;
  engine::Ref<engine::Object> scissor;
  engine::Ref<engine::Object> dress;
  engine::Ref<engine::Object> tabParticles;
  engine::Ref<engine::Object> teacher;
  engine::Ref<engine::Object> teacherHead;
  // The item trigger the player entered last.
  engine::Ref<engine::Object> otherObj;
  // The door trigger the player stands in, kept apart from the item's so
  // that a door and an item entered together each keep their own spot.
  engine::Ref<engine::Object> doorObj;
  // The hiding place the player stands at or hides in: set and cleared by
  // HidingPlace; read by PerformTask.
  engine::Ref<HidingPlace> hidingSpot;
  engine::Ref<engine::Object> taskBt;
  // The task button's label: what a press does where the player stands.
  engine::Ref<engine::Text> taskLabel;
  // The HUD's icons of the carried item; may be unset.
  engine::Ref<engine::Object> carriedIcons;
  engine::Ref<engine::Object> pausePanel;
  engine::Ref<engine::Object> failPanel;
  engine::Ref<engine::Object> completePanel;
  // The fail panel's line saying why, and what it says for each failure.
  engine::Ref<engine::Text> failReason;
  std::string caughtReason;
  std::string timeUpReason;
  std::string tooLateReason;
  std::string failTriggerReason;
  // The completion panel's coins: those just earned and the new total.
  engine::Ref<engine::Text> coinsEarned;
  engine::Ref<engine::Text> coinsTotal;
  std::vector<engine::Ref<engine::Object>> controlles;
  // The four level roots; entry i is level i + 1.
  std::vector<engine::Ref<engine::Object>> levels;
  // The level being played, 1-4: set by awake from the store; read by
  // Timer, TriggerHandler, LevelComplete, NextLevel and the autoplay bot.
  int currentLevel = 0;
  // Her next stop on the route: reset by Level1.start, raised by
  // TriggerHandler on each arrival; read by Level1 and TriggerHandler.
  int destinyCount = 0;
  engine::Ref<engine::Text> objectiveText;
  // Materials and textures are content paths; a material is shared by
  // every renderer that names it, so a texture set by setMainTexture shows
  // on all of this scene's renderers of it.
  engine::Asset tvMat;
  engine::Asset teacherMat;
  engine::Asset tvShow;
  engine::Asset tvBroke;
  engine::Asset teacherBath;
  engine::Asset teacherRegular;
  // The timer counts down only while this is true: true from the scene,
  // raised by Resume, cleared by PauseButton, LevelComplete and LevelFail;
  // read by Timer.
  bool gameStart = false;
  // The catch has begun; no second one starts: raised by Level1 when it
  // starts CatchPlayer; read by Level1.
  bool gameFailed = false;
  // The prank is done: raised by PerformTask; read by
  // TriggerHandler.CheckResult and the autoplay bot.
  bool taskCompleted = false;
  // In-range flags (the player stands in the item's trigger): raised and
  // cleared by TriggerHandler, cleared by PerformTask after use; read by
  // PerformTask. Carried flags: raised by PerformTask at the pick-up; read
  // by PerformTask and the autoplay bot.
  bool inNeedle = false;
  bool needlePicked = false;
  bool inHammer = false;
  bool hammerPicked = false;
  bool inShampoo = false;
  bool shampooPicked = false;
  bool inScissor = false;
  bool scissorPicked = false;
  // The player stands at a closed door: raised and cleared by
  // TriggerHandler, cleared by PerformTask when it opens; read by
  // PerformTask and the autoplay bot.
  bool openDoor = false;
  // The teacher has noticed the player and chases: raised by LookForward
  // and TriggerHandler (a catch zone), cleared by Level1 when the chase is
  // given up and by CatchPlayer at its end; read by Level1, TriggerHandler
  // and the autoplay bot.
  bool caught = false;

  // The controller of the current gameplay scene; null outside one.
  static GPController* gpScript(engine::Scene& scene);
  // The same, for callers that cannot go on without one: throws a
  // ContentError naming `who` when the scene has no controller.
  static GPController& instance(engine::Scene& scene, std::string_view who);

  // Registers the instance and reads the level to play.
  void awake() override;
  void start() override;
  // Polls the task input.
  void update() override;

  void PlayButton();
  void HideControlles();
  void ShowControlles();
  void PerformTask();
  // Shows the task button for `trigger`, labelled with its TaskLabel (no
  // label when it carries none). Called by the trigger reactions of
  // whatever trigger offers a task.
  void offerTask(const engine::Object& trigger);
  // Play is over (a catch, her result scenes, or a panel): from now until
  // the level is left the task button and the carried item's icon stay
  // hidden.
  void endPlay();
  // A new catch: the caller starts it on itself.
  engine::Sequence CatchPlayer();
  void PauseButton();
  void Resume();
  void Restart();
  void NextLevel();
  void Home();
  // Called by TriggerHandler.CallLevelComplete after a prank's ending.
  void LevelComplete();
  // Called by CatchPlayer after a catch, by Timer when the countdown runs
  // out, and by TriggerHandler (a fail trigger, or the result check with
  // the prank not done); the fail panel says which.
  void LevelFail(Failure why);
  // The same for content bindings and scripts, which name no reason: the
  // panel shows no reason line.
  void LevelFail();

  // Gives this scene's renderers of `material` their own copy of it, with
  // `texture` for its main texture. The content's shared material stays as
  // its file says, so a prank never outlives its level.
  void setMainTexture(const engine::Asset& material, const engine::Asset& texture);

  static void registerType(engine::TypeRegistry& r);

 private:
  void StartLevel();

  engine::NavMeshAgent& agent() const;
  engine::Animator& animator() const;
  void setTeacherView(std::string_view name, bool on) const;
  engine::Material& sceneMaterial(const engine::Asset& material);
  engine::Object& levelRoot() const;
  // The current level's marker of where the carried item is used.
  engine::Object& indication() const;
  // One of the four items: its flags, its carried prop, its prank.
  struct Item;
  // The pick-up or the prank of one item; false when not standing in it.
  bool actOnItem(const Item& item);
  void pickUp(const Item& item);
  void prank(const Item& item);
  void openTheDoor();
  bool itemInRange() const;
  const std::string& reasonFor(Failure why) const;
  // This scene's own copies of the materials it changed, by content path.
  std::map<std::string, std::shared_ptr<engine::Material>> ownMaterials_;
  bool playOver_ = false;
  void failWith(const std::string& reason);
};

}  // namespace game
