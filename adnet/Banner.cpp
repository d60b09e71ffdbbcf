/*
 * Simulates an AdMob banner whose strip is on screen while it is both wanted and filled. A filled
 * load, show and hide each set one flag, and refresh passes the combined state to the strip, so
 * they may come in any order. A new banner starts out visible: its first filled load puts it on
 * screen without a show call, unless hide came first.
 */
#include "adnet/Banner.h"

#include "adnet/Networks.h"

namespace adnet {

namespace {

engine::Vec2 pixels(BannerSize size) {
  return size == BannerSize::Standard ? engine::Vec2{320, 50} : engine::Vec2{300, 250};
}

// The same point serves as both anchors and pivot, so the strip's own corner lies on the screen's.
// BottomRight gives {1, 1}, and a 300x250 banner then covers x 980 to 1280 and y 470 to 720.
StripPlace cornerPlace(BannerCorner corner, BannerSize size) {
  bool right = corner == BannerCorner::TopRight || corner == BannerCorner::BottomRight;
  bool bottom = corner == BannerCorner::BottomLeft || corner == BannerCorner::BottomRight;
  engine::Vec2 at{right ? 1.0f : 0.0f, bottom ? 1.0f : 0.0f};
  return {at, at, at, pixels(size), {0, 0}};
}

std::string describe(const std::string& slot, BannerSize size) {
  engine::Vec2 p = pixels(size);
  return "admob " + slot + " " + std::to_string(int(p.x)) + "x" + std::to_string(int(p.y));
}

}  // namespace

// `strip_` is declared after `slot_`, so describe can read the member; the parameter has been
// moved from by then.
Banner::Banner(Networks& networks, std::string slot, std::string adUnit, BannerSize size, BannerCorner corner)
    : networks_(networks),
      slot_(std::move(slot)),
      adUnit_(std::move(adUnit)),
      size_(size),
      corner_(corner),
      strip_(networks.scene(), describe(slot_, size), cornerPlace(corner, size)) {
  networks_.trace("admob", "create", slot_);
}

void Banner::load(const AdRequest&) {
  networks_.trace("admob", "load", slot_);
  const SlotConfig& c = networks_.config().slot("admob", slot_);
  bool filled = networks_.drawFill(c);
  // A failed load leaves `loaded_` alone, so an ad from an earlier load stays up. The callback
  // holds a bare `this`, so the banner must outlive its pending loads.
  networks_.later(c.latencyS, [this, filled] {
    if (filled) loaded_ = true;
    networks_.trace("admob", filled ? "loaded" : "failed", slot_);
    refresh();
  });
}

void Banner::show() {
  networks_.trace("admob", "show", slot_);
  visible_ = true;
  refresh();
}

void Banner::hide() {
  networks_.trace("admob", "hide", slot_);
  visible_ = false;
  refresh();
}

}  // namespace adnet
