#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class TypeRegistry;
}  // namespace engine

namespace game {

// The game's ad unit identifiers, set in the menu scene. Once per run, when
// it is first created, it has the ad service create the banners and
// interstitials, request the first rewarded video and initialise Ludex.
// Its operations forward to the ad service for scene bindings.
class adInitialize : public engine::Component {
 public:
  // Sets the time scale to 1; the first time in a run, also configures
  // the ads.
  void awake() override;

  void hideInterstitial();
  void requestAdmobRewarded();
  void showAdmobRewarded();
  void Showadmobrewarded() { showAdmobRewarded(); }
  void showAdmobBanner();
  void hideAdmobBanner();
  void showAdmobInterstitial();
  void showAdmobVideoInterstitial();
  void showLudexAD();
  void showRewardedLudexAD();
  void showTestSuite() {}

  // Whether this run still has to configure its ads.
  static bool initializeOnce(engine::Scene& scene);

  static void registerType(engine::TypeRegistry& r);

 private:
  template <class F> void forward(F&& f);

  std::string BannerId;
  std::string RectBannerId;
  std::string InterstitialId;
  std::string VideoInterstitialId;
  std::string admobRewardedVideo;
  std::string ludexid;
};

}  // namespace game
