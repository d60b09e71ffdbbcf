#pragma once
#include <string>
#include <vector>

namespace adnet {

// What AdMob is told along with a load. The game always sends a default
// request: no keywords, no test devices, no extras.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> testDevices;
  std::vector<std::pair<std::string, std::string>> extras;
};

}  // namespace adnet
