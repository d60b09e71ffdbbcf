#pragma once
#include "adnet/BannerStrip.h"
#include "adnet/FacebookAd.h"
#include "engine/core/Math.h"

namespace adnet {

// A Facebook banner view: the network's banner of height 50, as wide as
// the screen, shown where the game places it once it has loaded.
class FacebookBanner : public FacebookAd {
 public:
  static constexpr float kHeight = 50;

  FacebookBanner(Networks& networks, std::string placement);
  ~FacebookBanner() override;

  void load() { startLoad({}); }
  // At a position of the network's screen coordinates (reference pixels
  // from the top-left).
  void show(engine::Vec2 at);
  // Takes the view off screen for good.
  void dispose();
  engine::Object* view() const { return strip_ ? strip_->view() : nullptr; }

 private:
  std::unique_ptr<BannerStrip> strip_;
};

}  // namespace adnet
