/*
 * Passes Facebook requests to the three holders and picks a network for rewarded videos. Each call
 * looks its holder up afresh; without one, Instance logs a line and the Facebook part is skipped.
 */
#include "game/ads/AdsManager.h"

#include "adnet/Networks.h"
#include "engine/core/Scene.h"
#include "game/ads/FacebookBannerHolder.h"
#include "game/ads/FacebookInterstitialHolder.h"
#include "game/ads/FacebookRewardedHolder.h"

namespace game {

void AdsManager::ShowFaceBookBanner() {
  if (auto* h = FacebookBannerHolder::Instance(scene())) h->LoadBanner();
}

void AdsManager::showFacebookOrAdmobBanner() {
  // The AdMob half of the choice lies in the holder: the failure handler of its second banner
  // calls showBanner.
  if (auto* h = FacebookBannerHolder::Instance(scene())) h->LoadSecondBanner();
}

void AdsManager::HideFaceBookBanner() {
  if (auto* h = FacebookBannerHolder::Instance(scene())) h->HideBanner();
}

void AdsManager::ShowFaceBookInterstitial() {
  if (auto* h = FacebookInterstitialHolder::Instance(scene())) h->LoadAndShow();
}

void AdsManager::ShowFaceBookRewardedVideo() {
  if (auto* h = FacebookRewardedHolder::Instance(scene())) h->Show();
}

// ---- rewarded videos over several networks

void AdsManager::Show_Ludex_Facebook_Admob_RewardedVideo() {
  FacebookRewardedHolder* facebook = FacebookRewardedHolder::Instance(scene());
  // Requested before the choice, so a Facebook load is started even when Ludex wins. The order is
  // Ludex, Facebook, then AdMob, which requests a video if it has none.
  if (facebook) facebook->Load();
  if (adnet::networks(scene()).ludex().isReady(kDefaultPlacement)) ShowRewardedLudexADS();
  else if (facebook && facebook->isLoaded()) facebook->Show();
  else ShowRewardBasedVideo();
}

void AdsManager::ShowFacebookorLudexRewardedVideo() {
  FacebookRewardedHolder* facebook = FacebookRewardedHolder::Instance(scene());
  if (facebook) facebook->Load();
  // Here Facebook comes before Ludex and there is no third choice: with neither ready, nothing is
  // shown.
  if (facebook && facebook->isLoaded()) facebook->Show();
  else if (adnet::networks(scene()).ludex().isReady(kDefaultPlacement)) ShowRewardedLudexADS();
}

}  // namespace game
