#include "game/teacher/Level1.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/gameplay/GPController.h"
#include "game/teacher/TriggerHandler.h"

namespace game {

namespace {

constexpr float kPursuitSpeed = 2.5f;
constexpr float kCatchDistance = 1.0f;
constexpr float kGiveUpDistance = 15.0f;
// Her body passes through his (see BodyContact): at arm's length she holds
// her place rather than walk into him.
constexpr float kArmsLength = 0.7f;

}  // namespace

void Level1::start() { GPController::instance(scene(), "Level1").destinyCount = 0; }

void Level1::update() {
  // A standing teacher (at a destination, in an opening or a result scene)
  // neither walks nor pursues; a sighting meanwhile waits in `caught`.
  if (!nm->enabled()) return;
  GPController& gp = GPController::instance(scene(), "Level1");
  if (gp.caught) {
    pursue(gp);
    return;
  }
  engine::Object& goal = *engine::at(destinations, gp.destinyCount, "Level1 destinations");
  nm->setDestination(goal.transform().position());
}

void Level1::pursue(GPController& gp) {
  engine::Vec3 target = gp.player->transform().position();
  engine::Vec3 here = nm->transform().position();
  nm->setDestination(glm::distance(engine::flat(here), engine::flat(target)) < kArmsLength ? here : target);
  // Nothing restores the walking speed: she keeps this pace afterwards.
  nm->speed = kPursuitSpeed;
  if (!playAnim) {
    animator().play("Run");
    playAnim = true;
  }
  dist = glm::distance(nm->transform().position(), target);
  if (dist < kCatchDistance) {
    if (!gp.gameFailed) {
      gp.gameFailed = true;
      run(gp.CatchPlayer());
    }
  } else if (dist > kGiveUpDistance) {
    animator().play("Walk");
    gp.caught = false;
    playAnim = false;
    nm->object().get<TriggerHandler>().pursuitGivenUp();
  }
}

engine::Animator& Level1::animator() const { return nm->object().get<engine::Animator>(); }

void Level1::registerType(engine::TypeRegistry& r) {
  r.add<Level1>("Level1")
      .field("destinations", &Level1::destinations)
      .field("nextIndication", &Level1::nextIndication)
      .field("nm", &Level1::nm)
      .field("dist", &Level1::dist);
}

}  // namespace game
