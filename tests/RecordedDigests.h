#pragma once
// Behaviour pinned by digests recorded in tests/digests.json: the levels'
// autoplay traces, the NPC range's trace and the house workload's counts.
// A test compares what it ran against the recorded digest; run with
// PH_REFRESH_DIGESTS=1 (scripts/refresh-digests) it records the digest
// instead. The g++ Release build and the clang sanitizer build write the
// same traces byte for byte, so both test stages check the one file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace digests {

// 64-bit FNV-1a, as sixteen hex digits.
inline std::string fnv1a(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// A trace without its real-time stamps, the one field a run on another
// machine or build may write differently.
inline std::string withoutRealTime(const std::string& trace) {
  static const std::regex stamp(R"(,"rt":[^,}]*)");
  return std::regex_replace(trace, stamp, "");
}

inline bool refreshing() {
  const char* v = std::getenv("PH_REFRESH_DIGESTS");
  return v && *v && std::string_view(v) != "0";
}

inline nlohmann::json readRecorded() {
  std::ifstream in(PH_DIGESTS);
  if (!in) return nlohmann::json::object();
  return nlohmann::json::parse(in);
}

// Checks `digest` against the one recorded under `key` (or records it
// when refreshing). `what` says what was digested, for the failure message.
inline void expectRecorded(const std::string& key, const std::string& digest, const std::string& what) {
  nlohmann::json recorded = readRecorded();
  if (refreshing()) {
    recorded[key] = digest;
    std::ofstream(PH_DIGESTS) << recorded.dump(2) << "\n";
    return;
  }
  ASSERT_TRUE(recorded.contains(key)) << "no digest recorded for " << key << " (run scripts/refresh-digests)";
  EXPECT_EQ(recorded[key].get<std::string>(), digest)
      << what << " changed: if the change is meant, run scripts/refresh-digests and say why in the commit";
}

}  // namespace digests
