/*
 * Keeps the set of placements that have an ad waiting. initialize starts a fetch for each
 * placement, a filled fetch adds it to `ready_`, show takes it out, and closing the ad reports the
 * result and fetches again. The caller's `done` runs from a queued event or from the close, not
 * from within show.
 */
#include "adnet/Ludex.h"

#include "adnet/Networks.h"

namespace adnet {

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
constexpr const char* kPlacements[] = {"default", kRewardedPlacement};
}  // namespace

std::string_view ludexResultName(LudexResult r) {
  switch (r) {
    case LudexResult::Failed: return "Failed";
    case LudexResult::Skipped: return "Skipped";
    case LudexResult::Finished: return "Finished";
  }
  return "Failed";
}

void Ludex::initialize(std::string gameId, bool testMode) {
  networks_.trace("ludex", "init", "");
  // Repeated calls are traced, but they keep the first `gameId` and start no second round of
  // fetches.
  if (initialized_) return;
  initialized_ = true;
  gameId_ = std::move(gameId);
  for (const char* p : kPlacements) fetch(p);
}

bool Ludex::isReady(std::string_view placement) const { return ready_.contains(placement); }

void Ludex::fetch(const std::string& placement) {
  const SlotConfig& c = networks_.config().slot("ludex", placement);
  bool filled = networks_.drawFill(c);
  networks_.later(c.latencyS, [this, placement, filled] {
    if (filled) ready_.insert(placement);
    networks_.trace("ludex", filled ? "loaded" : "failed", placement);
  });
}

void Ludex::show(std::string placement, std::function<void(LudexResult)> done) {
  networks_.trace("ludex", "show", placement);
  auto it = ready_.find(placement);
  if (it == ready_.end()) {
    // A delay of 0 still waits for the next frame, so the caller gets Failed after show has
    // returned. No fetch starts on this path.
    networks_.later(0, [this, placement, done] { finish(placement, LudexResult::Failed, done); });
    return;
  }
  ready_.erase(it);
  networks_.trace("ludex", "opened", placement);
  // Only the rewarded placement can be skipped: the player closes it before
  // its countdown ends.
  bool rewarded = placement == kRewardedPlacement;
  networks_.showFullScreen({"ludex", placement, rewarded, {}, [this, placement, done, rewarded](bool earned) {
                              networks_.trace("ludex", "closed", placement);
                              // An unrewarded placement counts as Finished however it closes. For
                              // the rewarded one with close_after_s 5, a player closing at 2 s
                              // leaves `earned` false, which gives Skipped.
                              auto r = !rewarded || earned ? LudexResult::Finished : LudexResult::Skipped;
                              // Comes before the new fetch, so isReady is still false for this
                              // placement inside `done`.
                              finish(placement, r, done);
                              fetch(placement);
                            }});
}

void Ludex::finish(const std::string& placement, LudexResult r, const std::function<void(LudexResult)>& done) {
  networks_.trace("ludex", "result", placement);
  if (done) done(r);
}

}  // namespace adnet
