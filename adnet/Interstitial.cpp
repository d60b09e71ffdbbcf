/*
 * Takes an AdMob full-screen slot through load, show and close. A filled load sets loaded_, show()
 * spends it, and Networks calls back when the ad closes.
 */
#include "adnet/Interstitial.h"

#include "adnet/Networks.h"

namespace adnet {

Interstitial::Interstitial(Networks& networks, std::string slot, std::string adUnit)
    : networks_(networks), slot_(std::move(slot)), adUnit_(std::move(adUnit)) {
  networks_.trace("admob", "create", slot_);
}

void Interstitial::load(const AdRequest&) {
  networks_.trace("admob", "load", slot_);
  const SlotConfig& c = networks_.config().slot("admob", slot_);
  bool filled = networks_.drawFill("admob", slot_, c);
  // Holds a bare this, so the slot must outlive its pending loads.
  networks_.later(c.latencyS, [this, filled] { completeLoad(filled); });
}

void Interstitial::completeLoad(bool filled) {
  // A failed load leaves loaded_ alone: an ad fetched earlier can still be shown.
  if (!filled) {
    networks_.trace("admob", "failed", slot_);
    if (onFailed) onFailed("No fill");
    return;
  }
  loaded_ = true;
  networks_.trace("admob", "loaded", slot_);
  if (onLoaded) onLoaded();
}

void Interstitial::show() {
  networks_.trace("admob", "show", slot_);
  if (!loaded_) return;
  loaded_ = false;
  networks_.trace("admob", "opened", slot_);
  networks_.showFullScreen({"admob", slot_, false, {}, [this](bool) {
                              networks_.trace("admob", "closed", slot_);
                              if (onClosed) onClosed();
                            }});
}

}  // namespace adnet
