/*
 * Starts Ludex, shows its ads when they are ready, and logs how a rewarded one ended. Only
 * showLudexAdmob has a fallback; the other show calls do nothing when Ludex is not ready.
 */
#include "game/ads/AdsManager.h"

#include "adnet/Networks.h"
#include "engine/core/Scene.h"

namespace game {

void AdsManager::InitLudexadd(const std::string& ludexid) {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
  // A repeated call is ignored, so the ID given first stays in force.
  if (!ludex.isInitialized()) ludex.initialize(ludexid, false);
}

void AdsManager::ShowLudexADS() {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
  if (ludex.isReady(kDefaultPlacement)) ludex.show(kDefaultPlacement);
}

void AdsManager::showLudexAdmob() {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
  if (ludex.isReady(kDefaultPlacement)) {
    ludex.show(kDefaultPlacement);
    return;
  }
  // AdMob's turn: its interstitial is shown now or, if none is loaded, once one arrives.
  ShowInterstitail();
}

void AdsManager::ShowRewardedLudexADS() {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
  if (!ludex.isReady(kDefaultPlacement)) return;
  // The result arrives through a callback, by which time this component may be gone; the Ref then
  // yields null.
  engine::Ref<AdsManager> self(this);
  ludex.show(kRewardedPlacement, [self](adnet::LudexResult r) {
    if (AdsManager* a = self.get()) a->HandleShowResult(r);
  });
}

void AdsManager::HandleShowResult(adnet::LudexResult result) {
  std::string name(adnet::ludexResultName(result));
  scene().log().line(name);
  if (result == adnet::LudexResult::Finished) scene().log().line("Watched full Video . Result was :: " + name);
  else scene().log().line("No award given. Result was :: " + name);
}

}  // namespace game
