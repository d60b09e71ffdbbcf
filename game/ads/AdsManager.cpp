#include "game/ads/AdsManager.h"

#include <charconv>
#include <vector>

#include "adnet/Networks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "game/ads/FacebookBannerHolder.h"
#include "game/ads/FacebookInterstitialHolder.h"
#include "game/ads/FacebookRewardedHolder.h"

namespace game {

namespace {

// The class-level instance: one per run, empty again in a new run.
struct AdsInstance {
  engine::Ref<AdsManager> current;
};

constexpr const char* kDefaultPlacement = "default";
constexpr const char* kRewardedPlacement = "rewardedVideo";

AdsManager* findInLoadedScenes(engine::Scene& scene) {
  AdsManager* found = nullptr;
  scene.forEachObject([&](engine::Object& o) {
    if (found || !o.activeInHierarchy() || o.destroyPending()) return;
    found = o.getComponent<AdsManager>();
  });
  return found;
}

// A double as the platform writes it by default: the shortest text that
// reads back the same ("1", "2.5").
std::string decimalText(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

bool isNumber(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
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

// ---- AdMob banners

adnet::Banner& AdsManager::createBanner(const char* slot, const std::string& id, bool rectangle) {
  auto size = rectangle ? adnet::BannerSize::MediumRectangle : adnet::BannerSize::Standard;
  auto corner = rectangle ? adnet::BannerCorner::TopLeft : adnet::BannerCorner::TopRight;
  adnet::Banner& b = adnet::networks(scene()).admob().createBanner(slot, id, size, corner);
  b.load(createAdRequest());
  b.hide();
  return b;
}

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

void AdsManager::showOrLoad(adnet::Interstitial& slot) {
  if (slot.isLoaded()) {
    slot.show();
    return;
  }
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

void AdsManager::onInterstitialLoaded(adnet::Interstitial& slot) {
  if (!showAdmobInsterstitial) return;
  showAdmobInsterstitial = false;
  slot.show();
}

void AdsManager::admobClosed() {
  scene().log().line("interstitial closed.");
  if (!interstitial_) return missingSlot("admobClosed", "interstitial");
  interstitial_->load(createAdRequest());
}

// ---- AdMob rewarded video

void AdsManager::RequestRewardBasedVideo(const std::string& rewardedID) {
  rewardedVideoID_ = rewardedID;
  rewardBasedVideo_ = &adnet::networks(scene()).admob().rewardedVideo();
  if (!rewardedHandlersAttached_) attachRewardedHandlers();
  rewardBasedVideo_->load(createAdRequest(), rewardedID);
}

void AdsManager::attachRewardedHandlers() {
  rewardedHandlersAttached_ = true;
  engine::Ref<AdsManager> self(this);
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

void AdsManager::ShowRewardBasedVideo() {
  scene().log().line("we are here");
  if (rewardBasedVideo_ && rewardBasedVideo_->isLoaded()) {
    rewardBasedVideo_->show();
    return;
  }
  RequestRewardBasedVideo(rewardedVideoID_);
  scene().log().line("Reward based video ad is not ready yet.");
}

void AdsManager::HandleRewardBasedVideoLoaded() {
  scene().log().line("HandleRewardBasedVideoLoaded event received.");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  scene().log().line("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { scene().log().line("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() {
  scene().log().line("HandleRewardBasedVideoStarted event received");
}

void AdsManager::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  scene().log().line("HandleRewardBasedVideoRewarded event received for " + decimalText(amount) + " " + type);
  scene().store().setString("GetReward", "true");
  scene().store().save();
}

void AdsManager::HandleRewardBasedVideoClosed() {
  scene().log().line("HandleRewardBasedVideoClosed event received");
  RequestRewardBasedVideo(rewardedVideoID_);
}

// ---- Ludex

void AdsManager::InitLudexadd(const std::string& ludexid) {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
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
  ShowInterstitail();
}

void AdsManager::ShowRewardedLudexADS() {
  adnet::Ludex& ludex = adnet::networks(scene()).ludex();
  if (!ludex.isReady(kDefaultPlacement)) return;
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

// ---- Facebook

void AdsManager::ShowFaceBookBanner() {
  if (auto* h = FacebookBannerHolder::Instance(scene())) h->LoadBanner();
}

void AdsManager::showFacebookOrAdmobBanner() {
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
  if (facebook) facebook->Load();
  if (adnet::networks(scene()).ludex().isReady(kDefaultPlacement)) ShowRewardedLudexADS();
  else if (facebook && facebook->isLoaded()) facebook->Show();
  else ShowRewardBasedVideo();
}

void AdsManager::ShowFacebookorLudexRewardedVideo() {
  FacebookRewardedHolder* facebook = FacebookRewardedHolder::Instance(scene());
  if (facebook) facebook->Load();
  if (facebook && facebook->isLoaded()) facebook->Show();
  else if (adnet::networks(scene()).ludex().isReady(kDefaultPlacement)) ShowRewardedLudexADS();
}

// ---- AppLovin

void AdsManager::onAppLovinEventReceived(const std::string& ev) {
  if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
    // Amount and currency are read but nothing is granted.
    std::vector<std::string> fields = split(ev, '|');
    if (fields.size() < 3) {
      scene().log().line("AdsManager: AppLovin reward event '" + ev +
                         "' has too few fields (want event|amount|currency)");
    } else if (!isNumber(fields[1])) {
      scene().log().line("AdsManager: AppLovin reward event '" + ev + "': amount '" + fields[1] +
                         "' is not a number");
    }
    return;
  }
  // A load that completed or failed needs nothing; an event text naming
  // one of them is not a hidden ad, whatever else it says.
  auto names = [&ev](const char* what) { return ev.find(what) != std::string::npos; };
  if (!names("LOADEDREWARDED") && !names("LOADREWARDEDFAILED") && names("HIDDENREWARDED")) LoadApLovinRewardedVideo();
}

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
