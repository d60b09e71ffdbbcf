/*
 * Collects finger drags, held stick rates and zoom amounts per input source and turns them into
 * values on the scene's named input axes. addDrag() and addZoom() only add to per-source sums,
 * which update() converts, writes and resets; hold() writes its rate at once and update() does not
 * repeat it. Finger calls reach touch() and touchSecond() from TouchControl and end in the same
 * sums, with pinch() turning a change in finger distance into zoom.
 */
#include "engine/ui/LookArea.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

void LookArea::addDrag(int source, Vec2 screenDelta) { drags_[source] += screenDelta; }

void LookArea::hold(int source, Vec2 rate) {
  rate = glm::clamp(rate, Vec2(-1.0f), Vec2(1.0f));
  // An entry stays only while its rate is non-zero, because held() counts entries. The zero is
  // still written below, or the axis would keep the last rate.
  if (rate == Vec2(0.0f)) holds_.erase(source);
  else holds_[source] = rate;
  write(source, rate);
}

void LookArea::addZoom(int source, float amount) { zooms_[source] += amount; }

bool LookArea::held() const { return owner().has_value() || !holds_.empty(); }

void LookArea::update() {
  float dt = scene().clock().unscaledDeltaTime();
  float perSecond = fullRateSpeed * canvasScale();
  for (auto it = drags_.begin(); it != drags_.end();) {
    // With fullRateSpeed 600 and scale 1, 5 pixels in 1/60 s give 5 / (600 / 60) = 0.5. A zero
    // time step gives rate zero instead of a division by zero.
    Vec2 rate = dt > 0.0f && perSecond > 0.0f ? it->second / (dt * perSecond) : Vec2(0.0f);
    // Screen y runs down; the look's y runs up.
    write(it->first, glm::clamp(Vec2(rate.x, -rate.y), Vec2(-1.0f), Vec2(1.0f)));
    // A source that did not move this frame reads zero once, then drops out.
    if (it->second == Vec2(0.0f)) it = drags_.erase(it);
    else (it++)->second = Vec2(0.0f);
  }
  for (auto it = zooms_.begin(); it != zooms_.end();) {
    scene().input().setAxis(zoomAxis, it->second, it->first);
    if (it->second == 0.0f) it = zooms_.erase(it);
    else (it++)->second = 0.0f;
  }
}

// The first position has no earlier one to compare with, so it adds no motion. Adding zero still
// creates the entry that makes update() write a zero rate.
void LookArea::touch(std::optional<Vec2> at) {
  // Two fingers pinch; they do not turn the view.
  if (at && fingerAt_ && !second_) addDrag(kTouchSource, *at - *fingerAt_);
  else addDrag(kTouchSource, Vec2(0.0f));
  fingerAt_ = at;
  pinch();
}

void LookArea::touchSecond(int pointer, std::optional<Vec2> at) {
  if (!at) {
    if (second_ && second_->pointer == pointer) second_.reset();
    return;
  }
  bool starts = !second_;
  if (!starts && second_->pointer != pointer) return;
  second_ = Finger{pointer, *at};
  // The starting distance is the baseline, so the pinch() call below measures no change and the
  // zoom does not jump.
  if (starts && fingerAt_) spread_ = glm::length(*at - *fingerAt_);
  pinch();
}

void LookArea::pinch() {
  if (!second_ || !fingerAt_) return;
  float spread = glm::length(second_->at - *fingerAt_);
  float scale = canvasScale();
  // Spreading from 200 to 260 pixels at scale 2 is 30 reference pixels, or 0.03 of zoom at the
  // default pinchZoom.
  if (scale > 0.0f) addZoom(kTouchSource, (spread - spread_) / scale * pinchZoom);
  spread_ = spread;
}

void LookArea::releaseAll() {
  fingerAt_.reset();
  second_.reset();
  // Zeros are written here because update() has no entries left for these sources once the maps
  // are cleared.
  for (const auto& entry : zooms_) scene().input().setAxis(zoomAxis, 0.0f, entry.first);
  zooms_.clear();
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
  if (a.zoomAxis.empty()) return "a look area needs a zoom axis name";
  return "";
}

void LookArea::registerType(TypeRegistry& reg) {
  auto b = reg.add<LookArea>("LookArea");
  commonFields(b)
      .field("horizontalAxis", &LookArea::horizontalAxis)
      .field("verticalAxis", &LookArea::verticalAxis)
      .field("fullRateSpeed", &LookArea::fullRateSpeed)
      .field("zoomAxis", &LookArea::zoomAxis)
      .field("pinchZoom", &LookArea::pinchZoom)
      .check(checkLookArea);
}

}  // namespace engine
