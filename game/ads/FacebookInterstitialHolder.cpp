/*
 * Loads a Facebook interstitial on request and shows it after a fixed wait if it has arrived by
 * then. LoadAndShow starts the load and the waiting sequence side by side; the loaded callback and
 * the sequence meet only through isLoaded_. A failed load passes the request to AdsManager.
 */
#include "game/ads/FacebookInterstitialHolder.h"

#include "adnet/FacebookInterstitial.h"
#include "adnet/Networks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "game/ads/FacebookHolder.h"
#include "game/ads/AdsManager.h"

namespace game {

namespace {

// How long a request waits for its ad, in real seconds: a paused game
// still gets its ad.
constexpr double kShowWithinS = 1.0;

}  // namespace

// Needs the full FacebookInterstitial type, which the header only declares.
FacebookInterstitialHolder::~FacebookInterstitialHolder() = default;

FacebookInterstitialHolder* FacebookInterstitialHolder::Instance(engine::Scene& scene) {
  return facebookHolder<FacebookInterstitialHolder>(scene, "FacebookInterstitialHolder",
                                                    "the Facebook interstitial request");
}

void FacebookInterstitialHolder::awake() { recordFacebookHolder(*this); }

void FacebookInterstitialHolder::onDestroy() { interstitial_.reset(); }

void FacebookInterstitialHolder::LoadAndShow() {
  if (interstitial_) interstitial_->dispose();
  interstitial_ = std::make_unique<adnet::FacebookInterstitial>(adnet::networks(scene()), placementId);
  interstitial_->registerObject(object());
  interstitial_->onLoaded = [this] {
    scene().log().line("Interstitial ad loaded.");
    isLoaded_ = true;
  };
  interstitial_->onFailed = [this](const std::string& error) {
    scene().log().line("Interstitial ad failed to load with error: " + error);
    // Shows the AdMob interstitial if one is loaded, else leaves a pending show for it.
    if (AdsManager* ads = AdsManager::Instance(scene())) ads->ShowInterstitail();
  };
  interstitial_->load();
  run(ShowIfLoadedSoon());
}

engine::Sequence FacebookInterstitialHolder::ShowIfLoadedSoon() {
  // Always waits the full time: an ad that loads after 0.2 s still appears at the 1 s mark.
  co_await engine::waitRealtime(kShowWithinS);
  if (!isLoaded_) co_return;
  interstitial_->show();
  // Cleared after showing, so a loaded ad is used once.
  isLoaded_ = false;
}

void FacebookInterstitialHolder::registerType(engine::TypeRegistry& r) {
  r.add<FacebookInterstitialHolder>("FacebookInterstitialHolder")
      .field("placementId", &FacebookInterstitialHolder::placementId)
      .op("LoadAndShow", &FacebookInterstitialHolder::LoadAndShow);
}

}  // namespace game
