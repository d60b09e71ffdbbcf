/*
 * Turns an ad profile into the settings that a network's slot is looked up with. A profile is a
 * built-in one or JSON, and both start from a fallback that depends on whether the run is
 * headless. JSON is checked name by name and value by value, and the first mistake throws a
 * ConfigError that says where it stands. Lookups go through one map keyed by network and slot,
 * with the fallback for what is not in it.
 */
#include "adnet/AdConfig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"

namespace adnet {

namespace {

constexpr std::array kNets{"admob", "ludex", "facebook", "applovin"};
constexpr std::array kSlots{"banner",   "rect-banner", "interstitial", "video-interstitial",
                            "rewarded", "default",     "rewardedVideo"};
// The full-screen slots a player meets between plays.
constexpr std::pair<const char*, const char*> kInterstitials[] = {{"admob", "interstitial"},
                                                                  {"admob", "video-interstitial"},
                                                                  {"facebook", "interstitial"},
                                                                  {"applovin", "interstitial"}};

template <class List> bool known(const List& list, std::string_view s) {
  // Comparing with a string_view compares the text; two bare const char* would compare addresses.
  return std::find(list.begin(), list.end(), s) != list.end();
}

std::string key(std::string_view net, std::string_view slot) { return std::string(net) + "/" + std::string(slot); }

float number(const nlohmann::json& v, const std::string& where, bool fraction) {
  // Finiteness is tested on the float that will be stored, not on the wider JSON number.
  if (!v.is_number() || !std::isfinite(v.get<float>()))
    throw ConfigError(where + ": wants a number, got " + engine::quoted(v));
  float f = v.get<float>();
  if (fraction && (f < 0 || f > 1)) throw ConfigError(where + ": wants a number from 0 to 1, got " + engine::quoted(v));
  if (!fraction && f < 0) throw ConfigError(where + ": wants seconds, not negative, got " + engine::quoted(v));
  return f;
}

// Takes the starting settings by value and overwrites only what the JSON names. In a headless run
// {"fill": 0.5} gives fill 0.5 with the fallback's latency 1, close after 2 and cap 0.
SlotConfig readSlot(const nlohmann::json& j, SlotConfig c, const std::string& where) {
  if (!j.is_object()) throw ConfigError(where + ": wants an object, got " + engine::quoted(j));
  for (auto& [name, v] : j.items()) {
    std::string at = where + "/" + name;
    if (name == "fill") c.fill = number(v, at, true);
    else if (name == "latency_s") c.latencyS = number(v, at, false);
    else if (name == "close_after_s") c.closeAfterS = number(v, at, false);
    else if (name == "cap_s") c.capS = number(v, at, false);
    else throw ConfigError(at + ": unknown setting (fill, latency_s, close_after_s, cap_s)");
  }
  return c;
}

}  // namespace

AdConfig::AdConfig(bool headless) {
  if (!headless) fallback_.closeAfterS.reset();
}

AdConfig AdConfig::fromProfile(const std::string& profile, bool headless) {
  AdConfig c(headless);
  if (profile.empty()) {
    for (const auto& [net, slot] : kInterstitials) {
      // Copying the fallback keeps the run's own closing rule; only the cap differs.
      SlotConfig capped = c.fallback_;
      capped.capS = kInterstitialCapS;
      c.set(net, slot, capped);
    }
    return c;
  }
  if (profile == "instant") {
    // Replaces the whole fallback, so shown ads close after 0 seconds even in a window run; the
    // cap, left out here, takes its default of 0.
    c.fallback_ = {1, 0, 0.0f};
  } else if (profile == "none") {
    c.fallback_.fill = 0;
    c.fallback_.latencyS = 0;
  } else {
    std::string where = "ads profile '" + profile + "'";
    // Tried first so that a misspelt profile name gets a message listing the built-in ones.
    if (!std::ifstream(profile)) throw ConfigError(where + ": cannot be read (want instant, none or a JSON file)");
    try {
      return fromJsonText(engine::readJsonFile(profile, where), where, headless);
    } catch (const engine::JsonError& e) {
      throw ConfigError(e.what());
    }
  }
  return c;
}

AdConfig AdConfig::fromJsonText(const std::string& text, const std::string& where, bool headless) {
  AdConfig c(headless);
  nlohmann::json j;
  try {
    j = engine::parseJson(text, where);
  } catch (const engine::JsonError& e) {
    throw ConfigError(e.what());
  }
  if (!j.is_object()) throw ConfigError(where + ": wants an object of networks, got " + engine::quoted(j));
  for (auto& [net, slots] : j.items()) {
    std::string at = where + " /" + net;
    if (!known(kNets, net)) throw ConfigError(at + ": unknown network (admob, ludex, facebook, applovin)");
    if (!slots.is_object()) throw ConfigError(at + ": wants an object of slots, got " + engine::quoted(slots));
    for (auto& [slot, settings] : slots.items()) {
      if (!known(kSlots, slot)) throw ConfigError(at + "/" + slot + ": unknown slot");
      // The fallback is still the constructor's here, so no slot inherits from another in the
      // profile.
      c.set(net, slot, readSlot(settings, c.fallback_, at + "/" + slot));
    }
  }
  return c;
}

// Returns a reference into this object, so a later set() or setFallback() can change what it
// reads.
const SlotConfig& AdConfig::slot(std::string_view net, std::string_view slot) const {
  auto it = slots_.find(key(net, slot));
  return it == slots_.end() ? fallback_ : it->second;
}

void AdConfig::set(std::string_view net, std::string_view slot, const SlotConfig& c) { slots_[key(net, slot)] = c; }

}  // namespace adnet
