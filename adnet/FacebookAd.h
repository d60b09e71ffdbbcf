#pragma once
#include <functional>
#include <string>

#include "adnet/WhileAlive.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace adnet {

class Networks;
struct SlotConfig;

// What the three Facebook ad kinds share: a placement, the scene object
// the ad is registered with, and events that stop once the ad is disposed
// of or its object is gone.
class FacebookAd {
 public:
  FacebookAd(Networks& networks, std::string slot, std::string placement);
  virtual ~FacebookAd() = default;
  FacebookAd(const FacebookAd&) = delete;
  FacebookAd& operator=(const FacebookAd&) = delete;

  const std::string& placement() const { return placement_; }
  // Ties the ad to a scene object: it raises no event once that is gone.
  void registerObject(engine::Object& owner);
  bool disposed() const { return disposed_; }

  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailed;

 protected:
  // Starts a load; `loaded` runs when it got an ad, before onLoaded.
  void startLoad(std::function<void()> loaded);
  // Runs `fn` as a network event: later, and only while the ad is live.
  std::function<void()> event(std::function<void()> fn);
  void markDisposed();
  bool live() const;
  const SlotConfig& config() const;

  Networks& networks_;
  std::string slot_;

 private:
  std::string placement_;
  engine::Ref<engine::Object> owner_;
  bool registered_ = false;
  bool disposed_ = false;
  AliveToken alive_ = makeAliveToken();
};

}  // namespace adnet
