/*
 * Configures the ad service once per run from the IDs held in its fields, then serves as a set of
 * plain operations that pass requests on to AdsManager. The flag that limits the set-up lives in
 * the run state, not in the component, so another adInitialize awaking later sees that it is done.
 * Each operation goes through forward, which looks the service up at every call.
 */
#include "game/ads/adInitialize.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "game/ads/AdsManager.h"

namespace game {

namespace {

// Class-level: true from the start of a run until the ads are configured.
struct AdStartUp {
  bool initializeOnce = true;
};

}  // namespace

bool adInitialize::initializeOnce(engine::Scene& scene) { return scene.runState<AdStartUp>().initializeOnce; }

// With no ad service the call is dropped; Instance has already logged that. The callable runs
// before forward returns, so capturing by reference is enough.
template <class F> void adInitialize::forward(F&& f) {
  if (AdsManager* ads = AdsManager::Instance(scene())) f(*ads);
}

void adInitialize::awake() {
  // Done on every awake, before the once-only check, so a scene entered while time was stopped or
  // slowed runs at normal speed.
  scene().clock().setTimeScale(1);
  bool& once = scene().runState<AdStartUp>().initializeOnce;
  if (!once) return;
  once = false;
  // Creates every AdMob slot the show operations rely on. Both banners stay hidden, and the
  // interstitials and the rewarded video start loading now.
  forward([&](AdsManager& ads) {
    ads.initAdmobBanner(BannerId);
    ads.initAdmobBanner2(RectBannerId);
    ads.initAdmobInterstitial(InterstitialId);
    ads.initAdmobVideoInterstitial(VideoInterstitialId);
    ads.RequestRewardBasedVideo(admobRewardedVideo);
    ads.InitLudexadd(ludexid);
  });
}

void adInitialize::hideInterstitial() {
  // Withdraws a show still waiting for its load; the load itself goes on.
  forward([](AdsManager& a) { a.HideAdmobInterstitial(); });
}
void adInitialize::requestAdmobRewarded() {
  forward([this](AdsManager& a) { a.RequestRewardBasedVideo(admobRewardedVideo); });
}
void adInitialize::showAdmobRewarded() {
  // Uses the ID AdsManager remembered from its last request, not this component's field.
  forward([](AdsManager& a) { a.ShowRewardBasedVideo(); });
}
void adInitialize::showAdmobBanner() {
  forward([](AdsManager& a) { a.showBanner(); });
}
void adInitialize::hideAdmobBanner() {
  forward([](AdsManager& a) { a.hideBanner(); });
}
void adInitialize::showAdmobInterstitial() {
  forward([](AdsManager& a) { a.ShowInterstitail(); });
}
void adInitialize::showAdmobVideoInterstitial() {
  forward([](AdsManager& a) { a.ShowVideoInterstitail(); });
}
void adInitialize::showLudexAD() {
  forward([](AdsManager& a) { a.ShowLudexADS(); });
}
void adInitialize::showRewardedLudexAD() {
  forward([](AdsManager& a) { a.ShowRewardedLudexADS(); });
}

// The strings are the names the registry knows; renaming a C++ member does not change them.
void adInitialize::registerType(engine::TypeRegistry& r) {
  r.add<adInitialize>("adInitialize")
      .field("BannerId", &adInitialize::BannerId)
      .field("RectBannerId", &adInitialize::RectBannerId)
      .field("InterstitialId", &adInitialize::InterstitialId)
      .field("VideoInterstitialId", &adInitialize::VideoInterstitialId)
      .field("admobRewardedVideo", &adInitialize::admobRewardedVideo)
      .field("ludexid", &adInitialize::ludexid)
      .op("hideInterstitial", &adInitialize::hideInterstitial)
      .op("requestAdmobRewarded", &adInitialize::requestAdmobRewarded)
      .op("showAdmobRewarded", &adInitialize::showAdmobRewarded)
      .op("Showadmobrewarded", &adInitialize::Showadmobrewarded)
      .op("showAdmobBanner", &adInitialize::showAdmobBanner)
      .op("hideAdmobBanner", &adInitialize::hideAdmobBanner)
      .op("showAdmobInterstitial", &adInitialize::showAdmobInterstitial)
      .op("showAdmobVideoInterstitial", &adInitialize::showAdmobVideoInterstitial)
      .op("showLudexAD", &adInitialize::showLudexAD)
      .op("showRewardedLudexAD", &adInitialize::showRewardedLudexAD)
      .op("showTestSuite", &adInitialize::showTestSuite);
}

}  // namespace game
