#include "adnet/Banner.h"

#include "adnet/Networks.h"

namespace adnet {

Banner::Banner(Networks& networks, std::string slot, std::string adUnit, BannerSize size, BannerCorner corner)
    : networks_(networks), slot_(std::move(slot)), adUnit_(std::move(adUnit)), size_(size), corner_(corner) {
  networks_.trace("admob", "create", slot_);
}

void Banner::load() {
  networks_.trace("admob", "load", slot_);
  const SlotConfig& c = networks_.config().slot("admob", slot_);
  bool filled = networks_.drawFill(c);
  networks_.later(c.latencyS, [this, filled] {
    if (filled) loaded_ = true;
    networks_.trace("admob", filled ? "loaded" : "failed", slot_);
  });
}

void Banner::show() {
  networks_.trace("admob", "show", slot_);
  visible_ = true;
}

void Banner::hide() {
  networks_.trace("admob", "hide", slot_);
  visible_ = false;
}

}  // namespace adnet
