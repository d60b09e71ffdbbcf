#pragma once
#include "adnet/FacebookAd.h"

namespace adnet {

// A Facebook interstitial: one ad, loaded once and shown once.
class FacebookInterstitial : public FacebookAd {
 public:
  FacebookInterstitial(Networks& networks, std::string placement)
      : FacebookAd(networks, "interstitial", std::move(placement)) {}

  void load();
  bool isLoaded() const { return loaded_; }
  // Shows the loaded ad; nothing but the trace when none is loaded.
  void show();
  void dispose() { markDisposed(); }

  std::function<void()> onClosed;

 private:
  bool loaded_ = false;
};

}  // namespace adnet
