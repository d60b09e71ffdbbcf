/*
 * Keeps one ad service for the run and binds its operations to names that content can call. The
 * scene's current<AdsManager>() slot is the record shared by Instance and awake: whichever runs
 * first fills it and marks the object to be kept across loads, and the other then finds it filled.
 * Operations on ad slots that were never created end in a shared log helper instead of touching a
 * null pointer.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// Visits the objects until one that is active and not about to be destroyed carries an AdsManager;
// null if none does.
AdsManager* findInLoadedScenes(engine::Scene& scene) {
  AdsManager* found = nullptr;
  scene.forEachObject([&](engine::Object& o) {
    // The visit has no early exit, so once something is found the remaining objects are skipped
    // here. Objects pending destruction must be passed over, or a duplicate that awake has just
    // given up could be recorded as the service.
    if (found || !o.activeInHierarchy() || o.destroyPending()) return;
    found = o.getComponent<AdsManager>();
  });
  return found;
}

}  // namespace

AdsManager* AdsManager::Instance(engine::Scene& scene) {
  // A reference, so that the assignment below writes the scene's record and not a local copy.
  auto& instance = scene.current<AdsManager>();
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

// Three cases: with nothing recorded, this one becomes the service; with another recorded, this
// one goes; if Instance already found and recorded this one before it woke, nothing is left to do.
void AdsManager::awake() {
  auto& instance = scene().current<AdsManager>();
  if (!instance) {
    instance = this;
    scene().keepAcrossLoads(object());
  } else if (instance.get() != this) {
    // Removes the whole object, so other components on it go as well.
    scene().destroy(object());
  }
}

// Callers pass their own name and a readable slot name: "showBanner" and "banner" give
// "AdsManager.showBanner: the banner was never created; nothing is done".
void AdsManager::missingSlot(const char* operation, const char* slot) {
  scene().log().line(std::string("AdsManager.") + operation + ": the " + slot + " was never created; nothing is done");
}

// The strings are what content binds to, so they must stay as they are even if a method is
// renamed. The AdMob event handlers are absent because they are reached through callbacks set in
// code.
void AdsManager::registerType(engine::TypeRegistry& r) {
  r.add<AdsManager>("AdsManager")
      .field("showAdmobInsterstitial", &AdsManager::showAdmobInsterstitial)
      .op("initAdmobBanner", &AdsManager::initAdmobBanner)
      .op("initAdmobBanner2", &AdsManager::initAdmobBanner2)
      .op("showBanner", &AdsManager::showBanner)
      .op("hideBanner", &AdsManager::hideBanner)
      .op("showRectBanner", &AdsManager::showRectBanner)
      .op("hideRectBanner", &AdsManager::hideRectBanner)
      .op("initAdmobInterstitial", &AdsManager::initAdmobInterstitial)
      .op("initAdmobVideoInterstitial", &AdsManager::initAdmobVideoInterstitial)
      // Content binds these by name as the game has always spelt them:
      // "Interstitail" stays, or every call bound to them breaks.
      .op("ShowInterstitail", &AdsManager::ShowInterstitail)
      .op("ShowVideoInterstitail", &AdsManager::ShowVideoInterstitail)
      .op("HideAdmobInterstitial", &AdsManager::HideAdmobInterstitial)
      .op("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo)
      .op("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo)
      .op("InitLudexadd", &AdsManager::InitLudexadd)
      .op("ShowLudexADS", &AdsManager::ShowLudexADS)
      .op("showLudex", &AdsManager::showLudex)
      .op("showLudexAdmob", &AdsManager::showLudexAdmob)
      .op("Levelcomplete", &AdsManager::Levelcomplete)
      .op("ShowRewardedLudexADS", &AdsManager::ShowRewardedLudexADS)
      .op("ShowFaceBookBanner", &AdsManager::ShowFaceBookBanner)
      .op("showFacebookOrAdmobBanner", &AdsManager::showFacebookOrAdmobBanner)
      .op("HideFaceBookBanner", &AdsManager::HideFaceBookBanner)
      .op("ShowFaceBookInterstitial", &AdsManager::ShowFaceBookInterstitial)
      .op("ShowFacebookorAdmobInterstitial", &AdsManager::ShowFacebookorAdmobInterstitial)
      .op("ShowFaceBookRewardedVideo", &AdsManager::ShowFaceBookRewardedVideo)
      .op("RewardonFacebookVideoCompletion", &AdsManager::RewardonFacebookVideoCompletion)
      .op("Show_Ludex_Facebook_Admob_RewardedVideo", &AdsManager::Show_Ludex_Facebook_Admob_RewardedVideo)
      .op("ShowFacebookorLudexRewardedVideo", &AdsManager::ShowFacebookorLudexRewardedVideo)
      .op("InitAppLovin", &AdsManager::InitAppLovin)
      .op("LoadApLovinRewardedVideo", &AdsManager::LoadApLovinRewardedVideo)
      .op("onAppLovinEventReceived", &AdsManager::onAppLovinEventReceived);
}

}  // namespace game
