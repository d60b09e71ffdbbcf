#pragma once
#include <functional>
#include <string>

#include "adnet/AdRequest.h"

namespace adnet {

class Networks;

// AdMob's one rewarded-video object of the application: every request
// loads into it, and its six events go to whoever attached to them.
class RewardedVideo {
 public:
  explicit RewardedVideo(Networks& networks) : networks_(networks) {}

  // Loads an ad of `adUnit`; a load while one is loaded replaces it.
  void load(const AdRequest& request, const std::string& adUnit);
  bool isLoaded() const { return loaded_; }
  // Shows the loaded ad: opened and started at once, the reward when its
  // countdown ends, closed when it goes away. Nothing when none is loaded.
  void show();
  const std::string& adUnit() const { return adUnit_; }

  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpened;
  std::function<void()> onStarted;
  std::function<void(double amount, const std::string& type)> onRewarded;
  std::function<void()> onClosed;

  // What the stand-in's test ads grant, as the network reports it.
  static constexpr double kTestRewardAmount = 1;
  static constexpr const char* kTestRewardType = "Reward";

 private:
  template <class F, class... A> void raise(const F& handler, A&&... args) {
    if (handler) handler(std::forward<A>(args)...);
  }

  Networks& networks_;
  std::string adUnit_;
  bool loaded_ = false;
};

}  // namespace adnet
