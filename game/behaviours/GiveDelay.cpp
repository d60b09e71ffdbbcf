/*
 * Starting launches one coroutine that makes both activations, so its body fixes their order.
 */
#include "game/behaviours/GiveDelay.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void GiveDelay::start() { run(onNow()); }

engine::Sequence GiveDelay::onNow() {
  co_await engine::wait(0.1);
  ads->setActive(true);
  // This wait begins after ads is activated, so menu follows about 0.2 s after the start.
  co_await engine::wait(0.1);
  menu->setActive(true);
}

void GiveDelay::registerType(engine::TypeRegistry& r) {
  r.add<GiveDelay>("GiveDelay").field("ads", &GiveDelay::ads).field("menu", &GiveDelay::menu);
}

}  // namespace game
