#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adnet/AdConfig.h"
#include "adnet/AdMob.h"
#include "adnet/Ludex.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace adnet {

// A full-screen ad to put on screen. A rewarded one counts down and then
// raises `earned`; closed early, it earns nothing.
struct FullScreenAd {
  std::string net, slot;
  bool rewarded = false;
  std::function<void()> earned;
  std::function<void(bool earned)> closed;
};

// The ad networks of one run. Their loads and shows finish later, in a
// later frame, counted in real time so ads load while the game is paused.
// A shown full-screen ad takes every click until it closes.
class Networks : public engine::Service {
 public:
  static constexpr const char* kServiceName = "ad networks";
  Networks(engine::Scene& scene, AdConfig config);

  AdMob& admob() { return admob_; }
  Ludex& ludex() { return ludex_; }
  // Facebook Audience Network: its ad objects are made by the game's
  // holders; the network itself only needs initialising once.
  void initFacebook();
  bool facebookInitialized() const { return facebookInitialized_; }
  const AdConfig& config() const { return config_; }
  void setConfig(AdConfig c) { config_ = std::move(c); }
  engine::Scene& scene() { return scene_; }

  // Runs `fn` once `seconds` of real time have passed, and never before the
  // next frame.
  void later(float seconds, std::function<void()> fn);
  // Traced as `ad`; an empty slot is traced as null.
  void trace(std::string_view net, std::string_view op, std::string_view slot);
  // Whether a load of a slot so configured gets an ad, from the run's seed.
  bool drawFill(const SlotConfig& c);
  // The same for a load of `net`'s `slot`, which also keeps to the slot's
  // cap: within capS of its last fill, a load gets no ad.
  bool drawFill(std::string_view net, std::string_view slot, const SlotConfig& c);

  // Puts a full-screen ad on screen, configured as its network's slot;
  // gives the id its close button closes.
  uint64_t showFullScreen(FullScreenAd ad);
  bool fullScreenShown() const { return !shown_.empty(); }
  // The view of the topmost full-screen ad, or null.
  engine::Object* fullScreenView() const;
  // The close button of one shown ad.
  void closeShown(uint64_t id);
  // Closes every full-screen ad on screen.
  void closeFullScreen();
  // Real seconds a rewarded ad counts down when its slot has no
  // close_after_s: the length of the test video.
  static constexpr float kVideoSeconds = 5;

  void lateUpdate(float dt) override;

 private:
  struct Timer {
    double due;
    long frame;
    std::function<void()> fn;
  };
  struct Shown {
    uint64_t id;
    FullScreenAd ad;
    double earnAt;
    bool earned = false;
    engine::Ref<engine::Object> view;
  };
  Shown* findShown(uint64_t id);
  void earn(uint64_t id);
  void showCountdowns();
  bool isDue(const Timer& t) const;

  engine::Scene& scene_;
  AdConfig config_;
  AdMob admob_{*this};
  Ludex ludex_{*this};
  std::vector<Timer> timers_;
  std::vector<Shown> shown_;
  uint64_t nextShown_ = 1;
  bool facebookInitialized_ = false;
  // Real time of each capped slot's last fill, by "net/slot".
  std::map<std::string, double, std::less<>> lastFill_;
};

// Adds the ad networks to a run, configured by an `--ads` profile (see
// AdConfig::fromProfile); throws ConfigError for a bad profile.
Networks& installAdNetworks(engine::Scene& scene, AdConfig config);
// The run's ad networks; a ContentError when the run has none.
Networks& networks(engine::Scene& scene);

}  // namespace adnet
