/*
 * Fills a world's type registry from the engine and the game, and installs the engine's services,
 * which take over the audio backend, followed by the ad networks.
 */
#include "app/Types.h"

#include "adnet/Networks.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "game/GameTypes.h"

namespace app {

void registerAllTypes(engine::TypeRegistry& r) {
  engine::registerEngineTypes(r);
  game::registerGameTypes(r);
}

void installServices(engine::Scene& scene, const Options& o, std::unique_ptr<engine::AudioBackend> audio) {
  engine::installEngineServices(scene, std::move(audio));
  adnet::installAdNetworks(scene, adnet::AdConfig::fromProfile(o.ads, o.headless));
}

}  // namespace app
