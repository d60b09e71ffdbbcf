#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "adnet/AdConfig.h"
#include "adnet/AdMob.h"
#include "adnet/Ludex.h"
#include "engine/core/Service.h"

namespace engine {
class Scene;
}

namespace adnet {

// The ad networks of one run. Their loads and shows finish later, in a
// later frame, counted in real time so ads load while the game is paused.
// A shown full-screen ad takes every click until it closes.
class Networks : public engine::Service {
 public:
  Networks(engine::Scene& scene, AdConfig config);
  ~Networks() override;

  AdMob& admob() { return admob_; }
  Ludex& ludex() { return ludex_; }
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

  // Puts a full-screen ad on screen; `closed` runs when it goes away.
  void showFullScreen(const SlotConfig& c, std::function<void()> closed);
  bool fullScreenShown() const { return !shown_.empty(); }
  // The player's close button: closes every full-screen ad on screen.
  void closeFullScreen();

  void lateUpdate(float dt) override;

 private:
  struct Timer {
    double due;
    long frame;
    std::function<void()> fn;
  };
  struct Shown {
    uint64_t id;
    std::function<void()> closed;
  };
  void close(uint64_t id);
  bool isDue(const Timer& t) const;

  engine::Scene& scene_;
  AdConfig config_;
  AdMob admob_{*this};
  Ludex ludex_{*this};
  std::vector<Timer> timers_;
  std::vector<Shown> shown_;
  uint64_t nextShown_ = 1;
};

// Adds the ad networks to a run, configured by an `--ads` profile (see
// AdConfig::fromProfile); throws ConfigError for a bad profile.
Networks& installAdNetworks(engine::Scene& scene, AdConfig config);
// The run's ad networks; a ContentError when the run has none.
Networks& networks(engine::Scene& scene);

}  // namespace adnet
