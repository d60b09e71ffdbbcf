#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace adnet {

// A bad ad profile: names the file, the place in it and what was expected.
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const std::string& what) : std::runtime_error(what) {}
};

// How one slot of one network behaves.
struct SlotConfig {
  // Chance that a load gets an ad.
  float fill = 1;
  // Real seconds from a load request to its completion.
  float latencyS = 1;
  // Real seconds a shown full-screen ad stays up, and a rewarded one
  // counts down to its reward; none: until the player closes it, after a
  // countdown of the test video's length.
  std::optional<float> closeAfterS = 2;
  // Real seconds after a fill during which this slot fills no other load,
  // as a publisher's frequency cap does; 0: no cap.
  float capS = 0;
};

// The default profile's cap on every interstitial slot, in real seconds.
inline constexpr float kInterstitialCapS = 90;

// The behaviour of every network and slot for a run.
class AdConfig {
 public:
  // The default profile. A headless run closes shown ads after 2 s; a window
  // run waits for the player's close button.
  explicit AdConfig(bool headless = true);

  // "" (default: interstitials capped to one fill per kInterstitialCapS),
  // "instant", "none", or the path of a JSON profile
  // {"admob": {"interstitial": {"fill": 1, "latency_s": 0.5, "close_after_s": 2, "cap_s": 90}}, ...}.
  static AdConfig fromProfile(const std::string& profile, bool headless);
  // A JSON profile's text; `where` names it in errors.
  static AdConfig fromJsonText(const std::string& text, const std::string& where, bool headless);

  const SlotConfig& slot(std::string_view net, std::string_view slot) const;
  void set(std::string_view net, std::string_view slot, const SlotConfig& c);
  // The behaviour of every slot not set on its own.
  void setFallback(const SlotConfig& c) { fallback_ = c; }

 private:
  SlotConfig fallback_;
  std::map<std::string, SlotConfig, std::less<>> slots_;
};

}  // namespace adnet
