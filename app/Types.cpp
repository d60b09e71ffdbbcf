#include "app/Types.h"

#include "app/Options.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace app {

void registerAllTypes(engine::TypeRegistry& r) {
  engine::registerUiTypes(r);
  game::registerGameTypes(r);
}

void installServices(engine::Scene& scene, const Options& o) { (void)scene, (void)o; }

}  // namespace app
