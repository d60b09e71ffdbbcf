/*
 * Checks the JSON reader's limits on nesting, number range and file size, and the helpers that
 * shorten values for messages or test whether a number fits an int. Parse errors are compared as
 * whole strings, so wording, line and column are all under test.
 */
#include "engine/content/JsonText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Gives the JsonError text, or an empty string when the text parses.
std::string errorOf(const std::string& text) {
  try {
    parseJson(text, "f.json");
  } catch (const JsonError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonText, NestingUpToTheLimitParsesAndOneLevelMoreIsRefused) {
  EXPECT_NO_THROW(parseJson(nested(kMaxJsonDepth), "f.json"));
  EXPECT_EQ(errorOf(nested(kMaxJsonDepth + 1)), "f.json:1:257: nests deeper than 256 levels");
  // Deep enough to overflow the stack of any recursive reader, copy or dump.
  EXPECT_EQ(errorOf("{\"a\":\n" + nested(200000) + "}"), "f.json:2:256: nests deeper than 256 levels");
  // Brackets inside strings are text.
  EXPECT_NO_THROW(parseJson("[\"" + std::string(1000, '[') + "\\\"{\"]", "f.json"));
}

TEST(JsonText, ErrorsNameTheFileLineAndColumn) {
  // Input that stops early is reported one past its last character; a number out of range is
  // reported where it starts.
  struct Case {
    std::string text, message;
  } cases[] = {
      {"{\"a\": 1,\n \"b\": }", "f.json:2:7: malformed JSON"},
      {"[1, 2", "f.json:1:6: malformed JSON"},
      {"{\"at\": 1e999}", "f.json:1:8: number out of range: 1e999"},
      {"[\n  -1e400]", "f.json:2:3: number out of range: -1e400"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.message) << c.text;
}

TEST(JsonText, QuotedValuesAreCutToAboutEightyCharacters) {
  nlohmann::json big = nlohmann::json::array();
  for (int k = 0; k < 300000; ++k) big.push_back(k);
  std::string q = quoted(big);
  EXPECT_EQ(q.size(), 83u);
  EXPECT_EQ(q.substr(0, 8), "[0,1,2,3");
  EXPECT_EQ(q.substr(80), "...");
  EXPECT_EQ(quoted(nlohmann::json("short")), "\"short\"");
  EXPECT_EQ(cut(std::string(200, 'x')).size(), 83u);
}

TEST(JsonText, IntegersOutsideTheirRangeAreNotTakenForOthers) {
  using nlohmann::json;
  EXPECT_TRUE(isIntIn(json(2147483647)));
  EXPECT_TRUE(isIntIn(json(-2147483647 - 1)));
  EXPECT_FALSE(isIntIn(json(4294967298u)));  // would wrap to 2
  // This is -2^32, which would wrap to 0; the next, 2^64 - 1, would wrap to -1.
  EXPECT_FALSE(isIntIn(json(-4294967296LL)));
  EXPECT_FALSE(isIntIn(json(18446744073709551615u)));
  EXPECT_FALSE(isIntIn(json(1.0)));
  EXPECT_FALSE(isIntIn(json(5), 0, 4));
  EXPECT_TRUE(isIntIn(json(4u), 0, 4));
}

TEST(JsonText, FilesAreReadUpToTheSizeCap) {
  EXPECT_THROW(
      {
        try {
          // /dev/zero has no end, so the cap has to take effect while reading.
          readJsonFile("/dev/zero", "zero");
        } catch (const JsonError& e) {
          EXPECT_STREQ(e.what(), "zero: larger than 64 MB");
          // Rethrown so that EXPECT_THROW still sees the type.
          throw;
        }
      },
      JsonError);
  EXPECT_THROW(readJsonFile("/no/such/file.json", "missing"), JsonError);
  auto file = std::filesystem::temp_directory_path() / ("ph-json-" + std::to_string(getpid()) + ".json");
  // The temporary stream closes at the end of the statement, so the text is written out before it
  // is read.
  std::ofstream(file) << "{\"a\": [1]}";
  EXPECT_EQ(readJsonFile(file, "a"), "{\"a\": [1]}");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
