#pragma once
#include "adnet/FacebookAd.h"

namespace adnet {

// Who is rewarded and in what, sent along with a rewarded ad.
struct FacebookRewardData {
  std::string userId;
  std::string currency;
};

// A Facebook rewarded video: one ad, loaded once and shown once.
class FacebookRewardedVideo : public FacebookAd {
 public:
  FacebookRewardedVideo(Networks& networks, std::string placement, FacebookRewardData reward)
      : FacebookAd(networks, "rewarded", std::move(placement)), reward_(std::move(reward)) {}

  void load();
  bool isLoaded() const { return loaded_; }
  // Shows the loaded ad; nothing but the trace when none is loaded.
  void show();
  void dispose() { markDisposed(); }
  const FacebookRewardData& rewardData() const { return reward_; }

  // The video was watched to its end.
  std::function<void()> onCompleted;
  std::function<void()> onClosed;

 private:
  FacebookRewardData reward_;
  bool loaded_ = false;
};

}  // namespace adnet
