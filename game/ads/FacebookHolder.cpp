/*
 * Initialises Facebook at most once by asking the network object, so no separate flag is needed.
 */
#include "game/ads/FacebookHolder.h"

#include "adnet/Networks.h"

namespace game {

void initFacebookOnce(engine::Scene& scene) {
  adnet::Networks& net = adnet::networks(scene);
  if (!net.facebookInitialized()) net.initFacebook();
}

}  // namespace game
