#include "game/ads/AdsManager.h"

#include "adnet/Networks.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// The class-level instance: one per run, empty again in a new run.
struct AdsInstance {
  engine::Ref<AdsManager> current;
};

AdsManager* findInLoadedScenes(engine::Scene& scene) {
  AdsManager* found = nullptr;
  scene.forEachObject([&](engine::Object& o) {
    if (found || !o.activeInHierarchy() || o.destroyPending()) return;
    found = o.getComponent<AdsManager>();
  });
  return found;
}

}  // namespace

AdsManager* AdsManager::Instance(engine::Scene& scene) {
  auto& instance = scene.runState<AdsInstance>().current;
  if (instance) return instance.get();
  AdsManager* found = findInLoadedScenes(scene);
  if (!found) {
    scene.log().line("AdsManager: no ad service in the loaded scenes; the ad request is ignored");
    return nullptr;
  }
  instance = found;
  scene.keepAcrossLoads(found->object());
  return found;
}

void AdsManager::awake() {
  auto& instance = scene().runState<AdsInstance>().current;
  if (!instance) {
    instance = this;
    scene().keepAcrossLoads(object());
  } else if (instance.get() != this) {
    scene().destroy(object());
  }
}

void AdsManager::missingSlot(const char* operation, const char* slot) {
  scene().log().line(std::string("AdsManager.") + operation + ": the " + slot +
                     " was never created; nothing is done");
}

void AdsManager::ShowInterstitail() {
  if (!interstitial_) return missingSlot("ShowInterstitail", "interstitial");
  if (interstitial_->isLoaded()) {
    interstitial_->show();
    return;
  }
  showAdmobInsterstitial = true;
  interstitial_->load();
}

void AdsManager::showBanner() {
  if (!bannerView_) return missingSlot("showBanner", "banner");
  bannerView_->show();
}

void AdsManager::hideBanner() {
  if (!bannerView_) return missingSlot("hideBanner", "banner");
  bannerView_->hide();
}

void AdsManager::showLudexAdmob() {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
  if (ludex.isReady("default")) {
    ludex.show("default");
    return;
  }
  ShowInterstitail();
}

void AdsManager::initAdmobBanner(const std::string& admobID) {
  bannerView_ = &adnet::networks(scene()).admob().createBanner("banner", admobID, adnet::BannerSize::Standard,
                                                                adnet::BannerCorner::TopRight);
  bannerView_->load();
  bannerView_->hide();
}

void AdsManager::initAdmobInterstitial(const std::string& interstitialID) {
  interstitial_ = &adnet::networks(scene()).admob().createInterstitial("interstitial", interstitialID);
  interstitial_->load();
  // The slot outlives this component in a test that destroys it; the
  // handlers then do nothing.
  engine::Ref<AdsManager> self(this);
  interstitial_->onClosed = [self] {
    if (AdsManager* a = self.get()) a->admobClosed();
  };
  interstitial_->onLoaded = [self] {
    if (AdsManager* a = self.get()) a->onInterstitialLoaded();
  };
}

void AdsManager::InitLudexadd(const std::string& ludexid) {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
  if (!ludex.isInitialized()) ludex.initialize(ludexid, false);
}

void AdsManager::onInterstitialLoaded() {
  if (!showAdmobInsterstitial) return;
  showAdmobInsterstitial = false;
  interstitial_->show();
}

void AdsManager::admobClosed() {
  scene().log().line("interstitial closed.");
  interstitial_->load();
}

void AdsManager::registerType(engine::TypeRegistry& r) {
  r.add<AdsManager>("AdsManager")
      .field("showAdmobInsterstitial", &AdsManager::showAdmobInsterstitial)
      .op("ShowInterstitail", &AdsManager::ShowInterstitail)
      .op("showBanner", &AdsManager::showBanner)
      .op("hideBanner", &AdsManager::hideBanner)
      .op("showLudexAdmob", &AdsManager::showLudexAdmob)
      .op("initAdmobBanner", &AdsManager::initAdmobBanner)
      .op("initAdmobInterstitial", &AdsManager::initAdmobInterstitial)
      .op("InitLudexadd", &AdsManager::InitLudexadd);
}

}  // namespace game
