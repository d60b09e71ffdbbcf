#pragma once
#include <functional>
#include <string>

#include "adnet/AdRequest.h"

namespace adnet {

class Networks;

// An AdMob full-screen slot. A load completes in a later frame, raising
// onLoaded or onFailed; a shown ad is used up, so the slot is not loaded
// again until a new load completes.
class Interstitial {
 public:
  Interstitial(Networks& networks, std::string slot, std::string adUnit);

  const std::string& slot() const { return slot_; }
  const std::string& adUnit() const { return adUnit_; }

  bool isLoaded() const { return loaded_; }
  void load(const AdRequest& request = {});
  // Shows the loaded ad; does nothing but the trace when none is loaded.
  void show();

  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailed;
  std::function<void()> onClosed;

 private:
  void completeLoad(bool filled);

  Networks& networks_;
  std::string slot_;
  std::string adUnit_;
  bool loaded_ = false;
};

}  // namespace adnet
