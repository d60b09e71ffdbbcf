#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class TypeRegistry;
}  // namespace engine

namespace adnet {
class FacebookBanner;
}

namespace game {

// Holds the game's Facebook banner: one view at a time, each load
// replacing the previous one.
class FacebookBannerHolder : public engine::Component {
 public:
  std::string firstPlacementId;
  std::string secondPlacementId;

  ~FacebookBannerHolder() override;

  // The holder recorded last; null, with one log line, when none was.
  static FacebookBannerHolder* Instance(engine::Scene& scene);
  // Records itself, unless its object is being removed, and initialises
  // Facebook if nobody has yet.
  void awake() override;
  void onDestroy() override;

  void LoadBanner() { load(firstPlacementId, false); }
  // When this one fails, the standard banner takes its place.
  void LoadSecondBanner() { load(secondPlacementId, true); }
  void HideBanner();
  adnet::FacebookBanner* bannerView() const { return banner_.get(); }

  static void registerType(engine::TypeRegistry& r);

 private:
  void load(const std::string& placement, bool second);

  std::unique_ptr<adnet::FacebookBanner> banner_;
};

}  // namespace game
