/*
 * Runs the AdMob side of the ad service: two banners, two interstitial slots and one rewarded
 * video. The init and request operations obtain a slot from the AdMob network object, start a load
 * and keep a plain pointer to it; the show and hide operations then work on that pointer, and log
 * a line if a banner or interstitial was never created. Network events return through callbacks
 * that hold a Ref to the service. The two interstitials share one pending-show flag, while the
 * rewarded video remembers its id so that it can be requested again.
 */
#include "game/ads/AdsManager.h"

#include <fmt/format.h>

#include "adnet/Networks.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"

namespace game {

namespace {

// A double as the platform writes it by default: the shortest text that
// reads back the same ("1", "2.5").
std::string decimalText(double v) { return fmt::format("{}", v); }

}  // namespace

// ---- AdMob banners

adnet::Banner& AdsManager::createBanner(const char* slot, const std::string& id, bool rectangle) {
  // The flag picks size and corner together: the rectangle goes top left, the standard banner top
  // right, so the two occupy different corners.
  auto size = rectangle ? adnet::BannerSize::MediumRectangle : adnet::BannerSize::Standard;
  auto corner = rectangle ? adnet::BannerCorner::TopLeft : adnet::BannerCorner::TopRight;
  adnet::Banner& b = adnet::networks(scene()).admob().createBanner(slot, id, size, corner);
  b.load(createAdRequest());
  // The load is requested at creation, but the banner stays hidden until showBanner or
  // showRectBanner asks for it.
  b.hide();
  return b;
}

// Keeps only the address of a banner that the network object created; the service does not delete
// it.
void AdsManager::initAdmobBanner(const std::string& admobID) { bannerView_ = &createBanner("banner", admobID, false); }

void AdsManager::initAdmobBanner2(const std::string& admobID) {
  bannerView2_ = &createBanner("rect-banner", admobID, true);
}

void AdsManager::showBanner() {
  if (!bannerView_) return missingSlot("showBanner", "banner");
  bannerView_->show();
}

void AdsManager::hideBanner() {
  if (!bannerView_) return missingSlot("hideBanner", "banner");
  bannerView_->hide();
}

void AdsManager::showRectBanner() {
  if (!bannerView2_) return missingSlot("showRectBanner", "rectangle banner");
  bannerView2_->show();
}

void AdsManager::hideRectBanner() {
  if (!bannerView2_) return missingSlot("hideRectBanner", "rectangle banner");
  bannerView2_->hide();
}

// ---- AdMob interstitials

adnet::Interstitial& AdsManager::createInterstitial(const char* slot, const std::string& id) {
  adnet::Interstitial& s = adnet::networks(scene()).admob().createInterstitial(slot, id);
  s.load(createAdRequest());
  // The slot outlives this component in a test that destroys it; the
  // handlers then do nothing.
  engine::Ref<AdsManager> self(this);
  s.onClosed = [self] {
    if (AdsManager* a = self.get()) a->admobClosed();
  };
  // Passes the slot along because both interstitials end in the same handler, which must know
  // which one to show.
  s.onLoaded = [self, &s] {
    if (AdsManager* a = self.get()) a->onInterstitialLoaded(s);
  };
  return s;
}

void AdsManager::initAdmobInterstitial(const std::string& interstitialID) {
  interstitial_ = &createInterstitial("interstitial", interstitialID);
}

void AdsManager::initAdmobVideoInterstitial(const std::string& interstitialID) {
  Videointerstitial_ = &createInterstitial("video-interstitial", interstitialID);
}

// Shows a loaded ad at once; otherwise leaves a request that onInterstitialLoaded fulfils later.
void AdsManager::showOrLoad(adnet::Interstitial& slot) {
  if (slot.isLoaded()) {
    slot.show();
    return;
  }
  // Set before the load is requested, so that the flag is already there whenever the load reports
  // back.
  showAdmobInsterstitial = true;
  slot.load(createAdRequest());
}

void AdsManager::ShowInterstitail() {
  if (!interstitial_) return missingSlot("ShowInterstitail", "interstitial");
  showOrLoad(*interstitial_);
}

void AdsManager::ShowVideoInterstitail() {
  if (!Videointerstitial_) return missingSlot("ShowVideoInterstitail", "video interstitial");
  showOrLoad(*Videointerstitial_);
}

void AdsManager::HideAdmobInterstitial() { showAdmobInsterstitial = false; }

// The flag does not say which slot was asked for. If the video slot was requested but the plain
// one finishes loading first, the plain one is shown and the later video ad just stays loaded.
void AdsManager::onInterstitialLoaded(adnet::Interstitial& slot) {
  if (!showAdmobInsterstitial) return;
  // Cleared first, so one request leads to one ad even when both slots finish loading.
  showAdmobInsterstitial = false;
  slot.show();
}

// createInterstitial wires both slots to this handler; the next ad is requested for the plain
// slot.
void AdsManager::admobClosed() {
  scene().log().line("interstitial closed.");
  if (!interstitial_) return missingSlot("admobClosed", "interstitial");
  interstitial_->load(createAdRequest());
}

// ---- AdMob rewarded video

void AdsManager::RequestRewardBasedVideo(const std::string& rewardedID) {
  // Remembered for the later requests from ShowRewardBasedVideo and the closed event. Those pass
  // this very member back in, which is harmless: assigning a string to itself leaves it unchanged.
  rewardedVideoID_ = rewardedID;
  rewardBasedVideo_ = &adnet::networks(scene()).admob().rewardedVideo();
  // Must follow the assignment above, since attaching dereferences the pointer. Repeated requests
  // reuse the handlers already attached.
  if (!rewardedHandlersAttached_) attachRewardedHandlers();
  rewardBasedVideo_->load(createAdRequest(), rewardedID);
}

void AdsManager::attachRewardedHandlers() {
  rewardedHandlersAttached_ = true;
  engine::Ref<AdsManager> self(this);
  // Wraps a member function as a callback that accepts whatever arguments the event carries, so
  // one adapter serves both the plain events and the reward with its amount and type. If the
  // service is gone, the event is dropped.
  auto to = [self](auto handler) {
    return [self, handler](auto&&... args) {
      if (AdsManager* a = self.get()) (a->*handler)(args...);
    };
  };
  adnet::RewardedVideo& v = *rewardBasedVideo_;
  v.onLoaded = to(&AdsManager::HandleRewardBasedVideoLoaded);
  v.onFailedToLoad = to(&AdsManager::HandleRewardBasedVideoFailedToLoad);
  v.onOpened = to(&AdsManager::HandleRewardBasedVideoOpened);
  v.onStarted = to(&AdsManager::HandleRewardBasedVideoStarted);
  v.onRewarded = to(&AdsManager::HandleRewardBasedVideoRewarded);
  v.onClosed = to(&AdsManager::HandleRewardBasedVideoClosed);
}

// Unlike the interstitials, a video that is not ready leaves no pending show: it is requested
// again, and its loaded event only logs, so the caller has to ask once more.
void AdsManager::ShowRewardBasedVideo() {
  scene().log().line("we are here");
  if (rewardBasedVideo_ && rewardBasedVideo_->isLoaded()) {
    rewardBasedVideo_->show();
    return;
  }
  RequestRewardBasedVideo(rewardedVideoID_);
  scene().log().line("Reward based video ad is not ready yet.");
}

void AdsManager::HandleRewardBasedVideoLoaded() { scene().log().line("HandleRewardBasedVideoLoaded event received."); }

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  scene().log().line("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { scene().log().line("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() { scene().log().line("HandleRewardBasedVideoStarted event received"); }

// The amount and type only reach the log, as in "for 2.5 coins". What is stored is the text
// "true", so two rewards in a row leave the same value as one.
void AdsManager::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  scene().log().line("HandleRewardBasedVideoRewarded event received for " + decimalText(amount) + " " + type);
  scene().store().setString("GetReward", "true");
  // Written out at once, so the reward does not depend on a later save.
  scene().store().save();
}

void AdsManager::HandleRewardBasedVideoClosed() {
  scene().log().line("HandleRewardBasedVideoClosed event received");
  // Requests the next video as soon as this one is closed, under the same id.
  RequestRewardBasedVideo(rewardedVideoID_);
}

}  // namespace game
