#include "game/ads/AdsManager.h"

#include <charconv>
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

bool isNumber(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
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
      scene().log().line("AdsManager: AppLovin reward event '" + ev + "': amount '" + fields[1] +
                         "' is not a number");
    }
    return;
  }
  // A load that completed or failed needs nothing; an event text naming
  // one of them is not a hidden ad, whatever else it says.
  auto names = [&ev](const char* what) { return ev.find(what) != std::string::npos; };
  if (!names("LOADEDREWARDED") && !names("LOADREWARDEDFAILED") && names("HIDDENREWARDED")) LoadApLovinRewardedVideo();
}

}  // namespace game
