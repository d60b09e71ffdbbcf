#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Scene;
}

namespace adnet {
class Banner;
class Interstitial;
}

namespace game {

// The game's one ad service, alive for the whole run across scene loads.
// Callers reach it through Instance and never wait for it.
class AdsManager : public engine::Component {
 public:
  // An interstitial was asked for while none was loaded: the next one that
  // loads is shown at once.
  bool showAdmobInsterstitial = false;

  // The game-wide instance: the recorded one, else the first AdsManager in
  // the loaded scenes (recorded and kept across loads). Null, with one log
  // line, when no scene holds one.
  static AdsManager* Instance(engine::Scene& scene);

  // The first service of the run keeps itself; a later one (the menu
  // scene loaded again) removes its own object.
  void awake() override;

  void ShowInterstitail();
  void showBanner();
  void hideBanner();
  void showLudexAdmob();

  // Creating operations, called once per run by the start-up set-up.
  void initAdmobBanner(const std::string& admobID);
  void initAdmobInterstitial(const std::string& interstitialID);
  void InitLudexadd(const std::string& ludexid);

  adnet::Banner* banner() const { return bannerView_; }
  adnet::Interstitial* interstitial() const { return interstitial_; }

  static void registerType(engine::TypeRegistry& r);

 private:
  void onInterstitialLoaded();
  void admobClosed();
  // One log line for an operation on a slot the start-up never created.
  void missingSlot(const char* operation, const char* slot);

  adnet::Banner* bannerView_ = nullptr;
  adnet::Interstitial* interstitial_ = nullptr;
};

}  // namespace game
