#pragma once
#include <memory>
#include <string>
#include <vector>

#include "adnet/Banner.h"
#include "adnet/Interstitial.h"
#include "adnet/RewardedVideo.h"

namespace adnet {

class Networks;

// The AdMob network: makes banners and interstitial slots, which live as
// long as the run's networks.
class AdMob {
 public:
  explicit AdMob(Networks& networks) : networks_(networks) {}

  // `slot` is "banner" or "rect-banner".
  Banner& createBanner(std::string slot, std::string adUnit, BannerSize size, BannerCorner corner);
  // `slot` is "interstitial" or "video-interstitial".
  Interstitial& createInterstitial(std::string slot, std::string adUnit);

  const std::vector<std::unique_ptr<Banner>>& banners() const { return banners_; }
  // The application's one rewarded-video object.
  RewardedVideo& rewardedVideo() { return rewarded_; }

 private:
  Networks& networks_;
  std::vector<std::unique_ptr<Banner>> banners_;
  std::vector<std::unique_ptr<Interstitial>> interstitials_;
  RewardedVideo rewarded_{networks_};
};

}  // namespace adnet
