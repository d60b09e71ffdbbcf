/*
 * Reads the lock and the best count from the store once, in start; a later change there leaves the
 * card as it is.
 */
#include "game/ui/CardStars.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/Store.h"
#include "game/gameplay/Progress.h"

namespace game {

void CardStars::start() {
  const engine::Store& store = scene().store();
  bool unlocked = level <= store.getInt(progress::kLevelLock);
  int best = unlocked ? progress::bestStars(store, level) : 0;
  // With a best of 2, entries 0 and 1 go on and entry 2 off.
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) stars[i]->setActive(i < best);
}

void CardStars::registerType(engine::TypeRegistry& r) {
  r.add<CardStars>("CardStars").field("level", &CardStars::level).field("stars", &CardStars::stars);
}

}  // namespace game
