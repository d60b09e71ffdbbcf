#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "adnet/Networks.h"
#include "engine/Run.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "engine/QuietWorld.h"

namespace adstest {

constexpr float kFrame = 1.0f / 60;
constexpr int kMenu = 0, kLevels = 1, kStartUp = 2;

// A run with the scenes of the test data and the ad networks as a headless
// run has them: every slot fills after 1 s, a shown ad closes after 2 s.
class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    engine::registerUiTypes(w.types);
    game::registerGameTypes(w.types);
    testworld::quiet(w);
    net = &adnet::installAdNetworks(*w.scene, adnet::AdConfig(true));
  }

  engine::Scene& scene() { return *w.scene; }
  void run(double seconds) { w.run(seconds, kFrame); }
  void setSlot(const char* netName, const char* slot, float fill, float latency = 1,
               std::optional<float> closeAfter = 2.0f) {
    adnet::AdConfig c = net->config();
    c.set(netName, slot, {fill, latency, closeAfter});
    net->setConfig(c);
  }
  // The menu loaded and its service woken, with an interstitial whose first
  // load finds no ad, so nothing is loaded when the test begins.
  game::AdsManager& menuWithEmptyInterstitial() {
    scene().loadNow(kMenu);
    game::AdsManager& ads = *game::AdsManager::Instance(scene());
    setSlot("admob", "interstitial", 0);
    ads.initAdmobInterstitial("interstitial-unit");
    run(1.1);
    setSlot("admob", "interstitial", 1);
    w.trace.clearLines();
    return ads;
  }
  int adEvents(std::string_view net, std::string_view op, std::string_view slot) {
    int n = 0;
    for (auto& line : w.trace.lines("ad")) {
      auto j = nlohmann::json::parse(line);
      if (j["net"] == net && j["op"] == op && j["slot"] == slot) ++n;
    }
    return n;
  }
  int logLinesContaining(std::string_view text) {
    int n = 0;
    for (auto& l : w.log.lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  int logLinesEqual(std::string_view text) {
    return static_cast<int>(std::count(w.log.lines().begin(), w.log.lines().end(), text));
  }
  // The log since `from`, for checking the order of lines.
  std::vector<std::string> logSince(size_t from) {
    auto& l = w.log.lines();
    return {l.begin() + static_cast<long>(std::min(from, l.size())), l.end()};
  }

  engine::Run w{PH_TEST_DATA "/game/ads/data", ""};
  adnet::Networks* net = nullptr;
};

}  // namespace adstest
