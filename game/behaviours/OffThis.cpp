#include "game/behaviours/OffThis.h"

#include "engine/core/TypeRegistry.h"

namespace game {

// Earlier calls are left standing: one scheduled before a deactivation
// still fires after a later activation.
void OffThis::onEnable() { invoke("OffIt", offDelay); }

void OffThis::OffIt() { object().setActive(false); }

void OffThis::registerType(engine::TypeRegistry& r) {
  r.add<OffThis>("OffThis").field("offDelay", &OffThis::offDelay).op("OffIt", &OffThis::OffIt);
}

}  // namespace game
