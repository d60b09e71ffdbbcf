#include "game/ads/AdsManager.h"

#include <cstdlib>
#include <vector>

#include "engine/core/Scene.h"

namespace game {

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// A plain decimal number ("-2", "0.5", "1e3"): no sign "+", no spaces, no
// hexadecimal. strtod reads it; every standard library has that one.
bool isNumber(const std::string& s) {
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos || s[0] == '+') return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

}  // namespace

void AdsManager::onAppLovinEventReceived(const std::string& ev) {
  if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
    // Amount and currency are read but nothing is granted.
    std::vector<std::string> fields = split(ev, '|');
    if (fields.size() < 3) {
      scene().log().line("AdsManager: AppLovin reward event '" + ev +
                         "' has too few fields (want event|amount|currency)");
    } else if (!isNumber(fields[1])) {
      scene().log().line("AdsManager: AppLovin reward event '" + ev + "': amount '" + fields[1] + "' is not a number");
    }
    return;
  }
  // A load that completed or failed needs nothing; an event text naming
  // one of them is not a hidden ad, whatever else it says.
  auto names = [&ev](const char* what) { return ev.find(what) != std::string::npos; };
  if (!names("LOADEDREWARDED") && !names("LOADREWARDEDFAILED") && names("HIDDENREWARDED")) LoadApLovinRewardedVideo();
}

}  // namespace game
