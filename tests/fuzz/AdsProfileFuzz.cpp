// The --ads profile reader: any text gives a configuration or one clear
// error.
#include <string>

#include "adnet/AdConfig.h"
#include "tests/fuzz/JsonMutator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    adnet::AdConfig c = adnet::AdConfig::fromJsonText(text, "fuzz.json", true);
    c.slot("admob", "interstitial");
  } catch (const std::exception&) {
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return fuzz::mutateJson(data, size, maxSize, seed, {{"[", "]"}, {"{\"fill\":", "}"}});
}
