#pragma once
#include "adnet/BannerStrip.h"
#include "adnet/FbAd.h"
#include "engine/core/Math.h"

namespace adnet {

// A Facebook banner view: the network's banner of height 50, as wide as
// the screen, shown where the game places it once it has loaded.
class FbBanner : public FbAd {
 public:
  static constexpr float kHeight = 50;

  FbBanner(Networks& networks, std::string placement);
  ~FbBanner() override;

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
