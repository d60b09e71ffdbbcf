/*
 * Turns each load and show into traced steps and events, with the shared Networks supplying slot
 * settings, fill, delay and the screen. A finished load sets the loaded flag and a show spends it.
 */
#include "adnet/RewardedVideo.h"

#include "adnet/Networks.h"

namespace adnet {

namespace {
constexpr const char* kSlot = "rewarded";
}

void RewardedVideo::load(const AdRequest&, const std::string& adUnit) {
  adUnit_ = adUnit;
  networks_.trace("admob", "load", kSlot);
  const SlotConfig& c = networks_.config().slot("admob", kSlot);
  // Drawn at request time, so the outcome is settled before the wait.
  bool filled = networks_.drawFill(c);
  networks_.later(c.latencyS, [this, filled] {
    if (!filled) {
      networks_.trace("admob", "failed", kSlot);
      raise(onFailedToLoad, std::string("No fill"));
      return;
    }
    loaded_ = true;
    networks_.trace("admob", "loaded", kSlot);
    raise(onLoaded);
  });
}

void RewardedVideo::show() {
  networks_.trace("admob", "show", kSlot);
  if (!loaded_) return;
  // Cleared before any handler runs, so a show() from inside one does nothing.
  loaded_ = false;
  networks_.trace("admob", "opened", kSlot);
  FullScreenAd ad{"admob", kSlot, true, {}, {}};
  ad.earned = [this] {
    networks_.trace("admob", "reward", kSlot);
    raise(onRewarded, kTestRewardAmount, std::string(kTestRewardType));
  };
  ad.closed = [this](bool) {
    networks_.trace("admob", "closed", kSlot);
    raise(onClosed);
  };
  networks_.showFullScreen(std::move(ad));
  raise(onOpened);
  raise(onStarted);
}

}  // namespace adnet
