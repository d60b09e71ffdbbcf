/*
 * Puts a strip across the screen on show and takes it down on dispose, which the destructor also
 * runs and after which show does nothing.
 */
#include "adnet/FbBanner.h"

#include "adnet/Networks.h"

namespace adnet {

FbBanner::FbBanner(Networks& networks, std::string placement) : FbAd(networks, "banner", std::move(placement)) {}

FbBanner::~FbBanner() { dispose(); }

void FbBanner::show(engine::Vec2 at) {
  if (disposed()) return;
  networks_.trace("facebook", "show", slot_);
  // Anchors 0 to 1 in x with a width of 0 span the screen; `at` {0, 670} covers y 670 to 720.
  StripPlace place{{0, 0}, {1, 0}, {0, 0}, {0, kHeight}, at};
  strip_ = std::make_unique<BannerStrip>(networks_.scene(), "facebook banner " + placement(), place);
  strip_->setOnScreen(true);
}

void FbBanner::dispose() {
  if (disposed()) return;
  strip_.reset();
  markDisposed();
}

}  // namespace adnet
