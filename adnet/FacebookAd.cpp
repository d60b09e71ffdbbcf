/*
 * Carries a Facebook ad from load to disposal. startLoad settles the outcome at once and hands it
 * to Networks as a delayed event; event() wraps callbacks so that they are dropped if the ad has
 * died, been disposed of or lost its owner by the time they run.
 */
#include "adnet/FacebookAd.h"

#include "adnet/Networks.h"
#include "engine/core/Object.h"

namespace adnet {

FacebookAd::FacebookAd(Networks& networks, std::string slot, std::string placement)
    : networks_(networks), slot_(std::move(slot)), placement_(std::move(placement)) {
  networks_.trace("facebook", "create", slot_);
}

void FacebookAd::registerObject(engine::Object& owner) {
  owner_ = engine::Ref<engine::Object>(&owner);
  registered_ = true;
}

const SlotConfig& FacebookAd::config() const { return networks_.config().slot("facebook", slot_); }

// registered_ is needed because owner_ is empty both before registration and after the object is
// gone.
bool FacebookAd::live() const { return !disposed_ && (!registered_ || owner_); }

std::function<void()> FacebookAd::event(std::function<void()> fn) {
  return whileAlive(alive_, [this, fn = std::move(fn)] {
    if (live()) fn();
  });
}

void FacebookAd::startLoad(std::function<void()> loaded) {
  networks_.trace("facebook", "load", slot_);
  bool filled = networks_.drawFill("facebook", slot_, config());
  networks_.later(config().latencyS, event([this, filled, loaded = std::move(loaded)] {
                    if (!filled) {
                      networks_.trace("facebook", "failed", slot_);
                      if (onFailed) onFailed("No fill");
                      return;
                    }
                    networks_.trace("facebook", "loaded", slot_);
                    // Runs first so that isLoaded() is already true inside onLoaded.
                    if (loaded) loaded();
                    if (onLoaded) onLoaded();
                  }));
}

void FacebookAd::markDisposed() {
  // A repeated dispose leaves one trace line.
  if (disposed_) return;
  disposed_ = true;
  networks_.trace("facebook", "dispose", slot_);
}

}  // namespace adnet
