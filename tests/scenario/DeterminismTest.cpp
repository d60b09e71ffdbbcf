// The same script and seed give the same trace, byte for byte, on the
// game's own content: the autoplay bot through each level, and the NPC
// range, whose NPCs draw from the seeded random stream. Each trace also
// matches the digest recorded for it, so a change of behaviour shows even
// when it is the same twice.
#include <gtest/gtest.h>

#include "RecordedDigests.h"
#include "ScenarioRun.h"

namespace {

using scenario::runScenario;

class LevelDeterminism : public testing::TestWithParam<int> {};

TEST_P(LevelDeterminism, TwoAutoplayRunsWithOneSeedWriteTheSameTrace) {
  const std::string script = "gameplay-autoplay-" + std::to_string(GetParam()) + ".json";
  const auto first = runScenario(script, "--autoplay --seed 7");
  const auto second = runScenario(script, "--autoplay --seed 7");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_GT(first.trace.size(), 100u);
  EXPECT_TRUE(first.traceText == second.traceText) << "level " << GetParam() << " ran differently twice";
  digests::expectRecorded("level-" + std::to_string(GetParam()),
                          digests::fnv1a(digests::withoutRealTime(first.traceText)),
                          "the autoplay trace of level " + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelDeterminism, testing::Values(1, 2, 3, 4));

constexpr const char* kRange = "--scene 3 --max-seconds 60";

TEST(RangeDeterminism, OneSeedWritesTheSameTraceTwiceAndAnotherSeedChangesIt) {
  const auto first = runScenario("npc-range.json", std::string(kRange) + " --seed 3");
  const auto second = runScenario("npc-range.json", std::string(kRange) + " --seed 3");
  const auto other = runScenario("npc-range.json", std::string(kRange) + " --seed 4");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_FALSE(first.events("npc").empty());
  EXPECT_TRUE(first.traceText == second.traceText) << "the range ran differently twice with one seed";
  EXPECT_FALSE(first.traceText == other.traceText) << "another seed left the range as it was";
  digests::expectRecorded("range", digests::fnv1a(digests::withoutRealTime(first.traceText)), "the range's trace");
}

}  // namespace
