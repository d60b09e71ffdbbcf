/*
 * Passes a click on a shown ad's close button to the scene's Networks service, naming the ad by
 * `shownId`.
 */
#include "adnet/AdScreen.h"

#include "adnet/Networks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace adnet {

void AdScreen::Close() { networks(scene()).closeShown(shownId); }

// Both strings must match the ones closeButton puts in its binding.
void AdScreen::registerType(engine::TypeRegistry& r) { r.add<AdScreen>("AdScreen").op("Close", &AdScreen::Close); }

void registerAdTypes(engine::TypeRegistry& r) { AdScreen::registerType(r); }

}  // namespace adnet
