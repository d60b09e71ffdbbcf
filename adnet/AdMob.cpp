/*
 * Creates ads and keeps ownership of them; each sits behind its own unique_ptr, so the returned
 * references stay valid while the vectors grow.
 */
#include "adnet/AdMob.h"

namespace adnet {

Banner& AdMob::createBanner(std::string slot, std::string adUnit, BannerSize size, BannerCorner corner) {
  banners_.push_back(std::make_unique<Banner>(networks_, std::move(slot), std::move(adUnit), size, corner));
  return *banners_.back();
}

Interstitial& AdMob::createInterstitial(std::string slot, std::string adUnit) {
  interstitials_.push_back(std::make_unique<Interstitial>(networks_, std::move(slot), std::move(adUnit)));
  return *interstitials_.back();
}

}  // namespace adnet
