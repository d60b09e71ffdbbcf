#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace adnet {

class Networks;

enum class LudexResult { Failed, Skipped, Finished };
// "Failed", "Skipped", "Finished".
std::string_view ludexResultName(LudexResult r);

// The Ludex network. Once initialised it fetches an ad for each placement
// by itself, and a new one after each show; the game only asks whether one
// is ready.
class Ludex {
 public:
  explicit Ludex(Networks& networks) : networks_(networks) {}

  void initialize(std::string gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool isReady(std::string_view placement = "default") const;
  // Shows the placement's ad; `done` hears the result once it closes, or
  // Failed in the next frame when none is ready.
  void show(std::string placement, std::function<void(LudexResult)> done = {});

 private:
  void fetch(const std::string& placement);
  void finish(const std::string& placement, LudexResult r, const std::function<void(LudexResult)>& done);

  Networks& networks_;
  bool initialized_ = false;
  std::string gameId_;
  std::set<std::string, std::less<>> ready_;
};

}  // namespace adnet
