#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class TypeRegistry;
}  // namespace engine

namespace adnet {
class FacebookRewardedVideo;
}

namespace game {

// Holds the game's Facebook rewarded video. It grants nothing: its events
// only log, and a closed video is disposed of.
class FacebookRewardedHolder : public engine::Component {
 public:
  std::string placementId;
  // Reward data sent with every ad.
  std::string userId;
  std::string currency;

  ~FacebookRewardedHolder() override;

  // The holder recorded last; null, with one log line, when none was.
  static FacebookRewardedHolder* Instance(engine::Scene& scene);
  // Records itself, unless its object is being removed, and initialises
  // Facebook if nobody has yet.
  void awake() override;
  void onDestroy() override;

  void Load();
  // Shows the loaded video; nothing when none is loaded.
  void Show();
  bool isLoaded() const { return isLoaded_; }
  adnet::FacebookRewardedVideo* rewardedVideoAd() const { return video_.get(); }

  static void registerType(engine::TypeRegistry& r);

 private:
  void attachHandlers(adnet::FacebookRewardedVideo& v);

  std::unique_ptr<adnet::FacebookRewardedVideo> video_;
  bool isLoaded_ = false;
};

}  // namespace game
