#include "engine/ui/LookArea.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

void LookArea::addDrag(int source, Vec2 screenDelta) { drags_[source] += screenDelta; }

void LookArea::hold(int source, Vec2 rate) {
  rate = glm::clamp(rate, Vec2(-1.0f), Vec2(1.0f));
  if (rate == Vec2(0.0f)) holds_.erase(source);
  else holds_[source] = rate;
  write(source, rate);
}

bool LookArea::held() const { return owner().has_value() || !holds_.empty(); }

void LookArea::update() {
  float dt = scene().clock().unscaledDeltaTime();
  float perSecond = fullRateSpeed * canvasScale();
  for (auto it = drags_.begin(); it != drags_.end();) {
    Vec2 rate = dt > 0.0f && perSecond > 0.0f ? it->second / (dt * perSecond) : Vec2(0.0f);
    // Screen y runs down; the look's y runs up.
    write(it->first, glm::clamp(Vec2(rate.x, -rate.y), Vec2(-1.0f), Vec2(1.0f)));
    // A source that did not move this frame reads zero once, then drops out.
    if (it->second == Vec2(0.0f)) it = drags_.erase(it);
    else (it++)->second = Vec2(0.0f);
  }
}

void LookArea::touch(std::optional<Vec2> at) {
  if (at && fingerAt_) addDrag(kTouchSource, *at - *fingerAt_);
  else addDrag(kTouchSource, Vec2(0.0f));
  fingerAt_ = at;
}

void LookArea::releaseAll() {
  fingerAt_.reset();
  for (const auto& entry : drags_) write(entry.first, Vec2(0.0f));
  for (const auto& entry : holds_) write(entry.first, Vec2(0.0f));
  drags_.clear();
  holds_.clear();
}

void LookArea::write(int source, Vec2 rate) {
  scene().input().setAxis(horizontalAxis, rate.x, source);
  scene().input().setAxis(verticalAxis, rate.y, source);
}

static std::string checkLookArea(LookArea& a) {
  if (a.horizontalAxis.empty() || a.verticalAxis.empty()) return "a look area needs both axis names";
  if (a.fullRateSpeed <= 0.0f) return "fullRateSpeed must be positive";
  return "";
}

void LookArea::registerType(TypeRegistry& reg) {
  auto b = reg.add<LookArea>("LookArea");
  commonFields(b)
      .field("horizontalAxis", &LookArea::horizontalAxis)
      .field("verticalAxis", &LookArea::verticalAxis)
      .field("fullRateSpeed", &LookArea::fullRateSpeed)
      .check(checkLookArea);
}

}  // namespace engine
