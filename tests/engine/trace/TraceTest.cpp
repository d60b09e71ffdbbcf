/*
 * Checks the trace, which turns engine events into lines of JSON, from its text helpers up to its
 * output targets. The helper tests append a single value to a string and parse it back with
 * nlohmann::json, so both the exact text and its meaning are held. The Trace tests set a stamp,
 * emit events and compare lines captured in memory. The remaining ones open a real file, a device
 * or standard output. Output is buffered there, so they look at it only after a flush, a close or
 * the destruction of the trace.
 */
#include "engine/trace/Trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> readLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Gives each test its own file, named by process id and test name, so test processes running side
// by side do not write over each other. Removing a file that was never created is no error for
// fs::remove, so a test may leave the path unused.
class TraceFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    file_ = fs::temp_directory_path() / ("ph-trace-" + std::to_string(getpid()) + "-" + name + ".jsonl");
  }
  void TearDown() override { fs::remove(file_); }
  fs::path file_;
};

TEST(TraceJson, EscapesStrings) {
  struct Case {
    std::string in, out;
  };
  // The NUL case passes its length of 6, since building the string from a plain literal would stop
  // at the NUL. JSON demands escapes only below 0x20, so 0x7f and the UTF-8 sequences are expected
  // unchanged.
  const std::vector<Case> cases = {
      {"", R"("")"},
      {"Door", R"("Door")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"line\nbreak\r\ttab", R"("line\nbreak\r\ttab")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {std::string("nul\0in", 6), R"("nul\u0000in")"},
      {"\x7f", "\"\x7f\""},
      {"h\xc3\xa9llo \xe2\x98\x83", "\"h\xc3\xa9llo \xe2\x98\x83\""},
      {"\"\\\"", R"("\"\\\"")"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendJsonString(out, c.in);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), c.in) << out;
  }
}

// Bytes that are no part of well-formed UTF-8 each become U+FFFD; a line
// stays JSON whatever a message carried.
TEST(TraceJson, ReplacesBytesThatAreNotUtf8) {
  // The UTF-8 encoding of U+FFFD. The count of replacements matters: the cut sequence e2 98 yields
  // two of them, one per byte, not one for the whole sequence.
  const std::string kBad = "\xef\xbf\xbd";
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"png \x89PNG", "png " + kBad + "PNG"},           // a lone continuation-range lead
      {"cut \xe2\x98", "cut " + kBad + kBad},           // a sequence cut short at the end
      {"\xc0\xaf", kBad + kBad},                        // an overlong '/'
      {"\xed\xa0\x80", kBad + kBad + kBad},             // a surrogate
      {"\xf4\x90\x80\x80", kBad + kBad + kBad + kBad},  // past U+10FFFF
      {"\xff ok \xf0\x9f\x98\x80", kBad + " ok \xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendJsonString(out, c.in);
    EXPECT_EQ(out, "\"" + c.out + "\"") << c.in;
    EXPECT_TRUE(nlohmann::json::accept(out)) << out;
  }
}

TEST(TraceJson, PrintsShortestNumbersThatReadBackExactly) {
  struct Case {
    double value;
    bool isFloat;
    const char* out;
  };
  // The float cases are stored widened to double and cast back before the call, which loses
  // nothing. The overload decides the text: 0.3f has to print as 0.3, while the same value taken
  // as a double would need 0.30000001192092896 to read back exactly.
  const std::vector<Case> cases = {
      {1.5, false, "1.5"},    {0.1, false, "0.1"},     {-2, false, "-2"},
      {1e21, false, "1e+21"}, {1e-7, false, "1e-07"},  {1.0 / 3, false, "0.3333333333333333"},
      {0.3f, true, "0.3"},    {16.25f, true, "16.25"},
  };
  for (const Case& c : cases) {
    std::string out;
    if (c.isFloat) appendJsonNumber(out, static_cast<float>(c.value));
    else appendJsonNumber(out, c.value);
    EXPECT_EQ(out, c.out);
    auto back = nlohmann::json::parse(out);
    if (c.isFloat) {
      EXPECT_EQ(back.get<float>(), static_cast<float>(c.value)) << out;
    } else {
      EXPECT_EQ(back.get<double>(), c.value) << out;
    }
  }
  // JSON has no spelling for infinity or NaN, so null keeps the line parseable.
  for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    std::string out;
    appendJsonNumber(out, bad);
    EXPECT_EQ(out, "null");
  }
}

TEST(Trace, LineHasStampsEventThenFieldsInOrder) {
  Trace trace;
  trace.captureLines(true);
  trace.setStamp(3, 0.5, 1.25);
  std::string name = "Door";
  trace.emit("active", {{"obj", name}, {"on", true}});
  // Covers the kinds of value a field can hold. Putting zeta before alpha shows that fields keep
  // the order of the call and are not sorted by name.
  trace.emit("mix", {{"target", nullptr},
                     {"n", 7},
                     {"big", std::numeric_limits<int64_t>::min()},
                     {"count", size_t{3}},
                     {"value", 1.5},
                     {"scale", 0.3f},
                     {"off", false},
                     {"zeta", "z"},
                     {"alpha", std::string_view("a")}});
  trace.emit("quit");
  const std::vector<std::string> expected = {
      R"({"f":3,"t":0.5,"rt":1.25,"ev":"active","obj":"Door","on":true})",
      R"({"f":3,"t":0.5,"rt":1.25,"ev":"mix","target":null,"n":7,"big":-9223372036854775808,"count":3,)"
      R"("value":1.5,"scale":0.3,"off":false,"zeta":"z","alpha":"a"})",
      R"({"f":3,"t":0.5,"rt":1.25,"ev":"quit"})",
  };
  EXPECT_EQ(trace.lines(), expected);
}

// Long runs sum many frame times; the stamp prints the same short text
// whatever the rounding on the way.
TEST(Trace, StampsAreRoundedToMicroseconds) {
  struct Case {
    double seconds;
    const char* out;
  };
  // Rounding goes to the nearest microsecond, so 2.0000005 becomes 2.000001 and 3600.0000004
  // becomes 3600. The tiny negative value must come out as 0, without the minus sign a rounded
  // negative zero could print.
  const std::vector<Case> cases = {
      {1.7000000000000002, "1.7"},
      {12345.678901234567, "12345.678901"},
      {3600.0000004, "3600"},
      {1e-7, "0"},
      {-1e-7, "0"},
      {2.0000005, "2.000001"},
  };
  for (const Case& c : cases) {
    Trace trace;
    trace.captureLines(true);
    trace.setStamp(1, c.seconds, c.seconds);
    trace.emit("x");
    // The doubled braces are fmt's escape for literal ones, and {0} fills both stamps from the one
    // expected text.
    EXPECT_EQ(trace.lines().at(0), fmt::format(R"({{"f":1,"t":{0},"rt":{0},"ev":"x"}})", c.out));
  }
}

TEST(Trace, SelectsCapturedLinesByEvent) {
  Trace trace;
  trace.captureLines(true);
  trace.emit("active", {{"obj", "A"}});
  // This name is a prefix of "active", so a selection that compared only the beginning would
  // return too many lines.
  trace.emit("act", {{"obj", "B"}});
  // The message carries the very text that marks an active event. Its quotes are escaped inside
  // the line, so selecting "active" must still find two lines, not three.
  trace.emit("log", {{"msg", R"(,"ev":"active")"}});
  trace.emit("active", {{"obj", "C"}});
  auto active = trace.lines("active");
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(active[0])["obj"], "A");
  EXPECT_EQ(nlohmann::json::parse(active[1])["obj"], "C");
  EXPECT_EQ(trace.lines("act").size(), 1u);
  EXPECT_EQ(trace.lines("log").size(), 1u);
  EXPECT_TRUE(trace.lines("scene").empty());
}

TEST_F(TraceFileTest, DisabledTraceWritesNothing) {
  Trace trace;
  EXPECT_FALSE(trace.enabled());
  trace.emit("before", {{"obj", "A"}});
  ASSERT_TRUE(trace.open(file_.string()));
  trace.emit("after");
  trace.close();
  auto lines = readLines(file_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["ev"], "after");

  // Closing disables the trace again: this event reaches neither the file nor the capture, which
  // starts afterwards and holds nothing from before.
  trace.emit("closed");
  trace.captureLines(true);
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_EQ(readLines(file_).size(), 1u);
}

TEST_F(TraceFileTest, FlushShowsLinesAndDestructionWritesTheRest) {
  const int many = 5000;  // well past one chunk
  {
    Trace trace;
    ASSERT_TRUE(trace.open(file_.string()));
    for (int n = 0; n < 3; ++n) trace.emit("step", {{"n", n}});
    trace.flush();
    EXPECT_EQ(readLines(file_).size(), 3u);
    // These lines are never flushed by the test, so the last of them reach the file only when the
    // trace goes out of scope.
    for (int n = 3; n < many; ++n) trace.emit("step", {{"n", n}, {"obj", "Some Longer Object Name"}});
  }
  auto lines = readLines(file_);
  ASSERT_EQ(lines.size(), static_cast<size_t>(many));
  for (int n = 0; n < many; ++n) ASSERT_EQ(nlohmann::json::parse(lines[n])["n"], n);
}

TEST_F(TraceFileTest, UnwritableTargetIsRefusedWithItsName) {
  Trace trace;
  // The parent folder does not exist, so the file cannot be created.
  std::string target = (file_ / "no-such-folder" / "trace.jsonl").string();
  std::string error;
  EXPECT_FALSE(trace.open(target, &error));
  EXPECT_NE(error.find("'" + target + "'"), std::string::npos) << error;
  EXPECT_FALSE(trace.enabled());
  trace.emit("ignored");
}

TEST(Trace, AFailedWriteIsReportedNotSwallowed) {
  Trace trace;
  // On Linux this device opens normally but fails each write for lack of space, so the error can
  // appear only once the buffer is written out at close.
  ASSERT_TRUE(trace.open("/dev/full"));
  trace.emit("quit");
  EXPECT_EQ(trace.writeError(), "");  // still buffered
  trace.close();
  EXPECT_EQ(trace.writeError(), "writing the trace failed: No space left on device");
}

// A program started by the game (the link opener) must not inherit the
// trace file: its open descriptors are listed by the program itself.
TEST_F(TraceFileTest, AStartedProgramDoesNotHoldTheTraceOpen) {
  Trace trace;
  ASSERT_TRUE(trace.open(file_.string()));
  std::string listed;
  // Here /proc/self is the ls process, so a descriptor inherited from the test would be listed
  // with the trace file's path as its link target.
  FILE* p = popen("ls -l /proc/self/fd", "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  while (fgets(buf, sizeof buf, p)) listed += buf;
  pclose(p);
  EXPECT_NE(listed.find("/proc/"), std::string::npos) << listed;  // the listing works
  EXPECT_EQ(listed.find(file_.string()), std::string::npos) << listed;
}

TEST(Trace, DashWritesToStandardOutput) {
  testing::internal::CaptureStdout();
  {
    Trace trace;
    ASSERT_TRUE(trace.open("-"));
    trace.setStamp(2, 0, 0.5);
    trace.emit("quit");
  }
  // Read after the inner scope ends, because the destructor is what writes out the buffered line.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\"f\":2,\"t\":0,\"rt\":0.5,\"ev\":\"quit\"}\n");
}

}  // namespace
}  // namespace engine
