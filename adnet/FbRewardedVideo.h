#pragma once
#include "adnet/FbAd.h"

namespace adnet {

// Who is rewarded and in what, sent along with a rewarded ad.
struct FbRewardData {
  std::string userId;
  std::string currency;
};

// A Facebook rewarded video: one ad, loaded once and shown once.
class FbRewardedVideo : public FbAd {
 public:
  FbRewardedVideo(Networks& networks, std::string placement, FbRewardData reward)
      : FbAd(networks, "rewarded", std::move(placement)), reward_(std::move(reward)) {}

  void load();
  bool isLoaded() const { return loaded_; }
  // Shows the loaded ad; nothing but the trace when none is loaded.
  void show();
  void dispose() { markDisposed(); }
  const FbRewardData& rewardData() const { return reward_; }

  // The video was watched to its end.
  std::function<void()> onCompleted;
  std::function<void()> onClosed;

 private:
  FbRewardData reward_;
  bool loaded_ = false;
};

}  // namespace adnet
