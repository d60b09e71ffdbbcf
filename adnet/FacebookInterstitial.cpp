/*
 * Plays one loaded Facebook interstitial through Networks and reports when it closes.
 */
#include "adnet/FacebookInterstitial.h"

#include "adnet/Networks.h"

namespace adnet {

void FacebookInterstitial::load() {
  startLoad([this] { loaded_ = true; });
}

void FacebookInterstitial::show() {
  networks_.trace("facebook", "show", slot_);
  if (!loaded_ || disposed()) return;
  // Used up before it opens, so another show() needs a new load.
  loaded_ = false;
  networks_.trace("facebook", "opened", slot_);
  // Being an event, it stays silent if the ad is disposed of while on screen.
  auto closed = event([this] {
    networks_.trace("facebook", "closed", slot_);
    if (onClosed) onClosed();
  });
  networks_.showFullScreen({"facebook", slot_, false, {}, [closed](bool) { closed(); }});
}

}  // namespace adnet
