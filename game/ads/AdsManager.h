#pragma once
#include <string>

#include "adnet/AdRequest.h"
#include "adnet/Ludex.h"
#include "engine/core/Object.h"

namespace engine {
class Scene;
}

namespace adnet {
class Banner;
class Interstitial;
class RewardedVideo;
}  // namespace adnet

namespace game {

// The game's one ad service, alive for the whole run across scene loads.
// Callers reach it through Instance and never wait for it. It drives four
// networks: AdMob (two banners, two interstitial slots, the rewarded
// video), Ludex, Facebook through its three holders, and AppLovin, of
// which only event texts are recognised. Its operations are written per
// network: AdsManagerAdMob.cpp, AdsManagerLudex.cpp, AdsManagerFacebook.cpp
// (with the choices between networks) and AdsManagerAppLovin.cpp.
class AdsManager : public engine::Component {
 public:
  // An interstitial was asked for while none was loaded: whichever slot
  // loads next is shown at once.
  bool showAdmobInsterstitial = false;

  // The game-wide instance: the recorded one, else the first AdsManager in
  // the loaded scenes (recorded and kept across loads). Null, with one log
  // line, when no scene holds one.
  static AdsManager* Instance(engine::Scene& scene);

  // The first service of the run keeps itself; a later one (the menu
  // scene loaded again) removes its own object.
  void awake() override;

  // ---- AdMob
  void initAdmobBanner(const std::string& admobID);
  void initAdmobBanner2(const std::string& admobID);
  void showBanner();
  void hideBanner();
  void showRectBanner();
  void hideRectBanner();
  void initAdmobInterstitial(const std::string& interstitialID);
  void initAdmobVideoInterstitial(const std::string& interstitialID);
  void ShowInterstitail();
  void ShowVideoInterstitail();
  // Cancels a pending show; an ad on screen stays.
  void HideAdmobInterstitial();
  void RequestRewardBasedVideo(const std::string& rewardedID);
  void ShowRewardBasedVideo();
  adnet::AdRequest createAdRequest() const { return {}; }

  // ---- Ludex
  void InitLudexadd(const std::string& ludexid);
  void ShowLudexADS();
  void showLudex() { ShowLudexADS(); }
  void showLudexAdmob();
  void Levelcomplete() { showLudexAdmob(); }
  void ShowRewardedLudexADS();

  // ---- Facebook
  void ShowFaceBookBanner();
  void showFacebookOrAdmobBanner();
  void HideFaceBookBanner();
  void ShowFaceBookInterstitial();
  void ShowFacebookorAdmobInterstitial() { ShowFaceBookInterstitial(); }
  void ShowFaceBookRewardedVideo();
  void RewardonFacebookVideoCompletion() {}

  // ---- rewarded videos over several networks
  void Show_Ludex_Facebook_Admob_RewardedVideo();
  void ShowFacebookorLudexRewardedVideo();

  // ---- AppLovin: no network call is ever made.
  void InitAppLovin(const std::string& sdk_key) {}
  void LoadApLovinRewardedVideo() {}
  void onAppLovinEventReceived(const std::string& ev);

  // ---- network events
  void admobClosed();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoClosed();
  void HandleShowResult(adnet::LudexResult result);

  adnet::Banner* banner() const { return bannerView_; }
  adnet::Banner* rectBanner() const { return bannerView2_; }
  adnet::Interstitial* interstitial() const { return interstitial_; }
  adnet::Interstitial* videoInterstitial() const { return Videointerstitial_; }
  adnet::RewardedVideo* rewardedVideo() const { return rewardBasedVideo_; }
  const std::string& rewardedVideoID() const { return rewardedVideoID_; }

  static void registerType(engine::TypeRegistry& r);

 private:
  // Ludex placements.
  static constexpr const char* kDefaultPlacement = "default";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  adnet::Interstitial& createInterstitial(const char* slot, const std::string& id);
  adnet::Banner& createBanner(const char* slot, const std::string& id, bool rectangle);
  void showOrLoad(adnet::Interstitial& slot);
  void onInterstitialLoaded(adnet::Interstitial& slot);
  void attachRewardedHandlers();
  // One log line for an operation on a slot the start-up never created.
  void missingSlot(const char* operation, const char* slot);

  adnet::RewardedVideo* rewardBasedVideo_ = nullptr;
  adnet::Interstitial* interstitial_ = nullptr;
  adnet::Interstitial* Videointerstitial_ = nullptr;
  adnet::Banner* bannerView_ = nullptr;
  adnet::Banner* bannerView2_ = nullptr;
  std::string rewardedVideoID_;
  bool rewardedHandlersAttached_ = false;
};

}  // namespace game
