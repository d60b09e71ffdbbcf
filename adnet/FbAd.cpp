/*
 * Runs the load, event and disposal steps of an ad under the "facebook" network name. A load draws
 * its fill when it starts and reports it after the slot's latency, through a callback that checks
 * the ad again before it runs.
 */
#include "adnet/FbAd.h"

#include "adnet/Networks.h"
#include "engine/core/Object.h"

namespace adnet {

FbAd::FbAd(Networks& networks, std::string slot, std::string placement)
    : networks_(networks), slot_(std::move(slot)), placement_(std::move(placement)) {
  networks_.trace("facebook", "create", slot_);
}

void FbAd::registerObject(engine::Object& owner) {
  owner_ = engine::Ref<engine::Object>(&owner);
  registered_ = true;
}

const SlotConfig& FbAd::config() const { return networks_.config().slot("facebook", slot_); }

bool FbAd::live() const { return !disposed_ && (!registered_ || owner_); }

std::function<void()> FbAd::event(std::function<void()> fn) {
  // The alive token covers a destroyed ad, whose members live() could not read.
  return whileAlive(alive_, [this, fn = std::move(fn)] {
    if (live()) fn();
  });
}

void FbAd::startLoad(std::function<void()> loaded) {
  networks_.trace("facebook", "load", slot_);
  // Drawn now rather than on completion, so a frequency cap counts from the request.
  bool filled = networks_.drawFill("facebook", slot_, config());
  networks_.later(config().latencyS, event([this, filled, loaded = std::move(loaded)] {
    if (!filled) {
      networks_.trace("facebook", "failed", slot_);
      if (onFailed) onFailed("No fill");
      return;
    }
    networks_.trace("facebook", "loaded", slot_);
    if (loaded) loaded();
    if (onLoaded) onLoaded();
  }));
}

void FbAd::markDisposed() {
  if (disposed_) return;
  disposed_ = true;
  networks_.trace("facebook", "dispose", slot_);
}

}  // namespace adnet
