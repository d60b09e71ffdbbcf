/*
 * Puts a Facebook banner strip on screen and takes it off when the ad is disposed of.
 */
#include "adnet/FacebookBanner.h"

#include "adnet/Networks.h"

namespace adnet {

FacebookBanner::FacebookBanner(Networks& networks, std::string placement)
    : FacebookAd(networks, "banner", std::move(placement)) {}

FacebookBanner::~FacebookBanner() { dispose(); }

void FacebookBanner::show(engine::Vec2 at) {
  if (disposed()) return;
  networks_.trace("facebook", "show", slot_);
  // Anchors from x 0 to 1 with a width of 0 stretch the strip across the screen; only the height
  // of 50 is fixed.
  StripPlace place{{0, 0}, {1, 0}, {0, 0}, {0, kHeight}, at};
  strip_ = std::make_unique<BannerStrip>(networks_.scene(), "facebook banner " + placement(), place);
  strip_->setOnScreen(true);
}

void FacebookBanner::dispose() {
  if (disposed()) return;
  strip_.reset();
  markDisposed();
}

}  // namespace adnet
