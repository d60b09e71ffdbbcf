/*
 * Rates a won run and shows the result. rate gets the stars from runStars, stores the best through
 * progress, and starts fill, which goes on over later frames after rate has returned.
 */
#include "game/gameplay/StarRating.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "game/gameplay/GPController.h"
#include "game/gameplay/Progress.h"
#include "game/gameplay/RunRecord.h"
#include "game/ui/Timer.h"

namespace game {

int StarRating::runStars() const {
  GPController& gp = GPController::instance(scene(), "StarRating");
  // The win itself gives the first star, so the result is 1 to 3.
  int earned = 1;
  RunRecord* record = RunRecord::of(scene());
  // Without a record the player counts as unseen.
  if (!record || !record->seen()) ++earned;
  // Levels count from 1 and pars from 0: level 3 reads pars[2].
  float par = engine::at(pars, gp.currentLevel - 1, "StarRating pars");
  if (object().get<Timer>().timeRemaining >= par) ++earned;
  return earned;
}

int StarRating::rate() {
  GPController& gp = GPController::instance(scene(), "StarRating");
  int earned = runStars();
  int best = progress::recordStars(scene().store(), gp.currentLevel, earned);
  scene().trace().emit("stars", {{"level", gp.currentLevel}, {"run", earned}, {"best", best}});
  // All are hidden first, so those beyond this run's count stay hidden.
  for (auto& s : stars) s->setActive(false);
  run(fill(earned));
  return earned;
}

engine::Sequence StarRating::fill(int count) {
  for (int i = 0; i < count; ++i) {
    // The first star waits too: at 0.45 seconds, three stars appear after about 0.45, 0.9 and
    // 1.35.
    co_await engine::waitRealtime(fillEvery);
    engine::at(stars, i, "StarRating stars")->setActive(true);
    if (chime) chime->get<engine::AudioSource>().play();
  }
}

void StarRating::registerType(engine::TypeRegistry& r) {
  r.add<StarRating>("StarRating")
      .field("pars", &StarRating::pars)
      .field("stars", &StarRating::stars)
      .field("chime", &StarRating::chime)
      .field("fillEvery", &StarRating::fillEvery);
}

}  // namespace game
