/*
 * Holds back the briefing while an unseen hint shows. start and Skip work as a pair: start saves
 * and clears gameStart, and Skip marks the level's hint as seen and puts the saved value back.
 */
#include "game/ui/HintCard.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/GPController.h"
#include "game/gameplay/Progress.h"
#include "game/ui/TextTyping.h"

namespace game {

void HintCard::start() {
  GPController& gp = GPController::instance(scene(), "HintCard");
  // Returning here leaves the typing and gameStart untouched.
  if (scene().store().getInt(progress::hintSeenKey(gp.currentLevel)) != 0) return;
  text->setText(engine::at(hints, gp.currentLevel - 1, "HintCard hints"));
  card->setActive(true);
  typing->setEnabled(false);
  // Saved before it is cleared, so Skip restores the earlier value instead of assuming true.
  heldStart_ = gp.gameStart;
  gp.gameStart = false;
}

void HintCard::Skip() {
  GPController& gp = GPController::instance(scene(), "HintCard");
  scene().store().setInt(progress::hintSeenKey(gp.currentLevel), 1);
  card->setActive(false);
  typing->setEnabled(true);
  gp.gameStart = heldStart_;
}

void HintCard::registerType(engine::TypeRegistry& r) {
  r.add<HintCard>("HintCard")
      .field("card", &HintCard::card)
      .field("text", &HintCard::text)
      .field("hints", &HintCard::hints)
      .field("typing", &HintCard::typing)
      .op("Skip", &HintCard::Skip);
}

}  // namespace game
