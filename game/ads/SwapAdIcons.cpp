/*
 * Rotates the icons of an image and opens the link that belongs to the one on screen. Rotate keeps
 * two indices: count is the next icon, urlCount the one showing.
 */
#include "game/ads/SwapAdIcons.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {
constexpr double kIconSeconds = 3.1;
}

void SwapAdIcons::onEnable() {
  count = 0;
  urlCount = 0;
  // One icon or none: the image keeps the sprite the scene gave it.
  if (adImages.size() > 1) run(Rotate());
}

// Rotate never ends by itself; onEnable starts a new one from the first icon.
void SwapAdIcons::onDisable() { stopAll(); }

engine::Sequence SwapAdIcons::Rotate() {
  for (;;) {
    sourceImg->sprite = engine::at(adImages, count, "adImages");
    urlCount = count;
    // With three icons, count runs 1, 2, 0 while urlCount runs 0, 1, 2.
    if (++count >= static_cast<int32_t>(adImages.size())) count = 0;
    co_await engine::wait(kIconSeconds);
  }
}

void SwapAdIcons::GotoLink() { scene().openUrl(engine::at(urls, urlCount, "urls")); }

void SwapAdIcons::registerType(engine::TypeRegistry& r) {
  r.add<SwapAdIcons>("SwapAdIcons")
      .field("sourceImg", &SwapAdIcons::sourceImg)
      .field("adImages", &SwapAdIcons::adImages)
      .field("urls", &SwapAdIcons::urls)
      .op("GotoLink", &SwapAdIcons::GotoLink);
}

}  // namespace game
