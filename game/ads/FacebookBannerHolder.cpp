/*
 * Loads a Facebook banner and shows it at a fixed position as soon as it arrives. Each load
 * disposes of the previous view, builds a new one and sets its callbacks before asking the
 * network. Only the second placement has a fallback, the AdMob banner of AdsManager.
 */
#include "game/ads/FacebookBannerHolder.h"

#include "adnet/FacebookBanner.h"
#include "adnet/Networks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "game/ads/FacebookHolder.h"
#include "game/ads/AdsManager.h"

namespace game {

namespace {

// Where a loaded banner goes, in the network's screen coordinates.
constexpr engine::Vec2 kBannerAt{0, 1};

}  // namespace

// Defined here because the header only declares FacebookBanner, and unique_ptr needs the full type
// to delete it.
FacebookBannerHolder::~FacebookBannerHolder() = default;

FacebookBannerHolder* FacebookBannerHolder::Instance(engine::Scene& scene) {
  return facebookHolder<FacebookBannerHolder>(scene, "FacebookBannerHolder", "the Facebook banner request");
}

void FacebookBannerHolder::awake() { recordFacebookHolder(*this); }

void FacebookBannerHolder::onDestroy() { banner_.reset(); }

void FacebookBannerHolder::HideBanner() {
  // The disposed view stays in banner_ until the next load or onDestroy.
  if (banner_) banner_->dispose();
}

void FacebookBannerHolder::load(const std::string& placement, bool second) {
  if (banner_) banner_->dispose();
  banner_ = std::make_unique<adnet::FacebookBanner>(adnet::networks(scene()), placement);
  adnet::FacebookBanner& b = *banner_;
  b.registerObject(object());
  b.onLoaded = [&b] { b.show(kBannerAt); };
  if (second) {
    engine::Scene* s = &scene();
    b.onFailed = [s](const std::string&) {
      // Without an ad service in the scenes, Instance logs a line and no banner replaces the
      // failed one.
      if (AdsManager* ads = AdsManager::Instance(*s)) ads->showBanner();
    };
  }
  b.load();
}

void FacebookBannerHolder::registerType(engine::TypeRegistry& r) {
  r.add<FacebookBannerHolder>("FacebookBannerHolder")
      .field("firstPlacementId", &FacebookBannerHolder::firstPlacementId)
      .field("secondPlacementId", &FacebookBannerHolder::secondPlacementId)
      .op("LoadBanner", &FacebookBannerHolder::LoadBanner)
      .op("LoadSecondBanner", &FacebookBannerHolder::LoadSecondBanner)
      .op("HideBanner", &FacebookBannerHolder::HideBanner);
}

}  // namespace game
