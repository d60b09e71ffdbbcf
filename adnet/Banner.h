#pragma once
#include <string>

#include "adnet/AdRequest.h"
#include "adnet/BannerStrip.h"

namespace adnet {

class Networks;

enum class BannerSize { Standard, MediumRectangle };
enum class BannerCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// An AdMob banner: an overlay view at a corner of the screen. Showing it
// before its ad has loaded makes it appear once the ad is there.
class Banner {
 public:
  Banner(Networks& networks, std::string slot, std::string adUnit, BannerSize size, BannerCorner corner);

  const std::string& slot() const { return slot_; }
  const std::string& adUnit() const { return adUnit_; }
  BannerSize size() const { return size_; }
  BannerCorner corner() const { return corner_; }

  void load(const AdRequest& request = {});
  void show();
  void hide();
  // Shown by the game (it may still be waiting for its ad).
  bool visible() const { return visible_; }
  bool loaded() const { return loaded_; }
  // What the player sees: shown and loaded.
  bool onScreen() const { return visible_ && loaded_; }
  // The strip on screen, or null.
  engine::Object* view() const { return strip_.view(); }

 private:
  void refresh() { strip_.setOnScreen(onScreen()); }

  Networks& networks_;
  std::string slot_;
  std::string adUnit_;
  BannerSize size_;
  BannerCorner corner_;
  bool visible_ = true;
  bool loaded_ = false;
  BannerStrip strip_;
};

}  // namespace adnet
