/*
 * Keeps the state the ad networks share: queued timers, the last fill of capped slots and the
 * full-screen ads now shown. Work queued with later() runs from lateUpdate(), in a later frame
 * than the one that queued it. showFullScreen() builds the view, marks the UI as covered and
 * queues the reward and any timed closing; closeShown() undoes that by id and then tells the ad's
 * owner.
 */
#include "adnet/Networks.h"

#include <algorithm>
#include <cmath>

#include "adnet/AdView.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace adnet {

namespace {

// Lets a timer that rounding left a hair short count as due, and keeps ceil() from adding a
// second.
constexpr double kEpsilon = 1e-4;

}  // namespace

Networks::Networks(engine::Scene& scene, AdConfig config) : scene_(scene), config_(std::move(config)) {}

void Networks::later(float seconds, std::function<void()> fn) {
  auto& clock = scene_.clock();
  timers_.push_back({clock.realtime() + seconds, clock.frameCount(), std::move(fn)});
}

bool Networks::isDue(const Timer& t) const {
  auto& clock = scene_.clock();
  return clock.frameCount() > t.frame && clock.realtime() + kEpsilon >= t.due;
}

void Networks::lateUpdate(float) {
  // Events may start new loads; those wait for their own time.
  std::vector<Timer> due;
  // Due timers leave the list before running, since their callbacks may call later(). The stable
  // order matters: timers due together run in the order they were queued.
  auto split = std::stable_partition(timers_.begin(), timers_.end(), [&](const Timer& t) { return !isDue(t); });
  std::move(split, timers_.end(), std::back_inserter(due));
  timers_.erase(split, timers_.end());
  for (auto& t : due) scene_.guard(nullptr, "ad event", t.fn);
  showCountdowns();
}

void Networks::trace(std::string_view net, std::string_view op, std::string_view slot) {
  if (slot.empty()) scene_.trace().emit("ad", {{"net", net}, {"op", op}, {"slot", nullptr}});
  else scene_.trace().emit("ad", {{"net", net}, {"op", op}, {"slot", slot}});
}

bool Networks::drawFill(const SlotConfig& c) {
  if (c.fill >= 1) return true;
  if (c.fill <= 0) return false;
  return scene_.random().value() < c.fill;
}

bool Networks::drawFill(std::string_view net, std::string_view slot, const SlotConfig& c) {
  if (c.capS <= 0) return drawFill(c);
  const std::string key = std::string(net) + "/" + std::string(slot);
  const double now = scene_.clock().realtime();
  auto last = lastFill_.find(key);
  // With a cap of 90, a fill at second 10 refuses loads until second 100, when drawing starts
  // again.
  if (last != lastFill_.end() && now < last->second + c.capS) {
    trace(net, "capped", slot);
    return false;
  }
  if (!drawFill(c)) return false;
  // Only a fill starts the cap; a failed draw leaves the slot open.
  lastFill_[key] = now;
  return true;
}

uint64_t Networks::showFullScreen(FullScreenAd ad) {
  const SlotConfig& c = config_.slot(ad.net, ad.slot);
  uint64_t id = nextShown_++;
  auto& clock = scene_.clock();
  float video = c.closeAfterS.value_or(kVideoSeconds);
  std::string label = ad.net + " " + ad.slot;
  bool rewarded = ad.rewarded;
  shown_.push_back({id, std::move(ad), clock.realtime() + video, false, {}});
  shown_.back().view = engine::Ref<engine::Object>(&makeFullScreenView(scene_, label, id, rewarded));
  scene_.service<engine::Ui>().setCoveredByAd(true, shown_.back().view.get());
  // Queued before the closing, which is due at the same moment when closeAfterS is set; the other
  // way round, earn() would find the ad gone and give no reward.
  if (rewarded) later(video, [this, id] { earn(id); });
  if (c.closeAfterS) later(*c.closeAfterS, [this, id] { closeShown(id); });
  showCountdowns();
  return id;
}

Networks::Shown* Networks::findShown(uint64_t id) {
  auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.id == id; });
  return it == shown_.end() ? nullptr : &*it;
}

engine::Object* Networks::fullScreenView() const { return shown_.empty() ? nullptr : shown_.back().view.get(); }

void Networks::earn(uint64_t id) {
  Shown* s = findShown(id);
  // A timer can outlive an ad that was closed early; its id then finds nothing.
  if (!s || s->earned) return;
  s->earned = true;
  if (s->ad.earned) scene_.guard(nullptr, "ad reward", s->ad.earned);
}

void Networks::showCountdowns() {
  double now = scene_.clock().realtime();
  for (Shown& s : shown_) {
    if (!s.ad.rewarded || !s.view) continue;
    // Stays at 1 until earn() has run: 1.2 s left shows 2, and 0 s left still shows 1.
    int left = s.earned ? 0 : std::max(1, static_cast<int>(std::ceil(s.earnAt - now - kEpsilon)));
    showCountdown(*s.view, left);
  }
}

void Networks::closeFullScreen() {
  while (!shown_.empty()) closeShown(shown_.front().id);
}

void Networks::closeShown(uint64_t id) {
  auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.id == id; });
  if (it == shown_.end()) return;
  // Taken out before the entry is erased, because the callback runs last, once the UI state is
  // settled.
  FullScreenAd ad = std::move(it->ad);
  bool earned = it->earned;
  if (engine::Object* view = it->view.get()) scene_.destroy(*view);
  shown_.erase(it);
  scene_.service<engine::Ui>().setCoveredByAd(!shown_.empty(), shown_.empty() ? nullptr : shown_.back().view.get());
  if (ad.closed) scene_.guard(nullptr, "ad closed", [&] { ad.closed(earned); });
}

void Networks::initFacebook() {
  trace("facebook", "init", "");
  facebookInitialized_ = true;
}

Networks& installAdNetworks(engine::Scene& scene, AdConfig config) {
  return scene.addService(std::make_unique<Networks>(scene, std::move(config)));
}

// Needs installAdNetworks to have run for this scene.
Networks& networks(engine::Scene& scene) { return scene.service<Networks>(); }

}  // namespace adnet
