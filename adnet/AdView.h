#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace adnet {

// Where a banner strip stands, in the 1280x720 reference pixels of its
// canvas (y down from the top-left).
struct StripPlace {
  engine::Vec2 anchorMin{0, 0};
  engine::Vec2 anchorMax{0, 0};
  engine::Vec2 pivot{0, 0};
  engine::Vec2 size{320, 50};
  engine::Vec2 offset{0, 0};
};

// What a shown ad puts on screen: ordinary UI objects on a canvas above
// every canvas of the game, kept across scene loads, so both front-ends
// draw and hit-test them like any other UI.

// A full-screen test ad with its close button "AdCloseBt"; `countdown`
// adds the label that counts down to the reward.
engine::Object& makeFullScreenView(engine::Scene& scene, const std::string& label, uint64_t shownId, bool countdown);
// "Reward in N s", or that the reward is earned at 0.
void showCountdown(engine::Object& view, int secondsLeft);
// A banner strip.
engine::Object& makeBannerView(engine::Scene& scene, const std::string& label, const StripPlace& at);

}  // namespace adnet
