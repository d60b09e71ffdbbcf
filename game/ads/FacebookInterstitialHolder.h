#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Scene;
class TypeRegistry;
}  // namespace engine

namespace adnet {
class FacebookInterstitial;
}

namespace game {

// Holds the game's Facebook interstitial. A request loads a new ad and
// shows it only if it loaded within one second of real time; a failed
// load asks AdMob instead.
class FacebookInterstitialHolder : public engine::Component {
 public:
  std::string placementId;

  ~FacebookInterstitialHolder() override;

  // The holder recorded last; null, with one log line, when none was.
  static FacebookInterstitialHolder* Instance(engine::Scene& scene);
  // Records itself, unless its object is being removed, and initialises
  // Facebook if nobody has yet.
  void awake() override;
  void onDestroy() override;

  void LoadAndShow();
  bool isLoaded() const { return isLoaded_; }
  adnet::FacebookInterstitial* interstitialAd() const { return interstitial_.get(); }

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Sequence ShowIfLoadedSoon();

  std::unique_ptr<adnet::FacebookInterstitial> interstitial_;
  bool isLoaded_ = false;
};

}  // namespace game
