#include "adnet/Networks.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace adnet {

namespace {

// The run's networks, found again by any code that holds the scene.
struct Installed {
  Networks* networks = nullptr;
};

constexpr double kEpsilon = 1e-4;

}  // namespace

Networks::Networks(engine::Scene& scene, AdConfig config) : scene_(scene), config_(std::move(config)) {}

Networks::~Networks() {
  auto& installed = scene_.runState<Installed>();
  if (installed.networks == this) installed.networks = nullptr;
}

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
  auto split = std::stable_partition(timers_.begin(), timers_.end(), [&](const Timer& t) { return !isDue(t); });
  std::move(split, timers_.end(), std::back_inserter(due));
  timers_.erase(split, timers_.end());
  for (auto& t : due) scene_.guard(nullptr, "ad event", t.fn);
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

void Networks::showFullScreen(const SlotConfig& c, std::function<void()> closed) {
  uint64_t id = nextShown_++;
  shown_.push_back({id, std::move(closed)});
  scene_.ui().setCoveredByAd(true);
  if (c.closeAfterS) later(*c.closeAfterS, [this, id] { close(id); });
}

void Networks::closeFullScreen() {
  while (!shown_.empty()) close(shown_.front().id);
}

void Networks::close(uint64_t id) {
  auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.id == id; });
  if (it == shown_.end()) return;
  auto closed = std::move(it->closed);
  shown_.erase(it);
  scene_.ui().setCoveredByAd(!shown_.empty());
  if (closed) scene_.guard(nullptr, "ad closed", closed);
}

Networks& installAdNetworks(engine::Scene& scene, AdConfig config) {
  auto& s = scene.addService(std::make_unique<Networks>(scene, std::move(config)));
  auto& n = static_cast<Networks&>(s);
  scene.runState<Installed>().networks = &n;
  return n;
}

Networks& networks(engine::Scene& scene) {
  Networks* n = scene.runState<Installed>().networks;
  if (!n) throw engine::ContentError("this run has no ad networks");
  return *n;
}

}  // namespace adnet
