/*
 * Sends messages through a Log and checks the places they end up: standard error with a prefix,
 * the trace as JSON with the text in "msg", and the log's own separate lists of lines and errors.
 */
#include "engine/trace/Log.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/trace/Trace.h"

namespace engine {
namespace {

// Parsing throws on a malformed line, so a broken trace fails the test too.
std::string msgOf(const std::string& line) { return nlohmann::json::parse(line)["msg"]; }

TEST(Log, LinesAndErrorsReachStandardErrorAndTheTrace) {
  Trace trace;
  trace.captureLines(true);
  Log log(trace);
  testing::internal::CaptureStderr();
  log.line("door opened");
  log.error("no object 'Key' under /House");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "log: door opened\nerror: no object 'Key' under /House\n");

  ASSERT_EQ(trace.lines("log").size(), 1u);
  EXPECT_EQ(msgOf(trace.lines("log")[0]), "door opened");
  ASSERT_EQ(trace.lines("error").size(), 1u);
  EXPECT_EQ(msgOf(trace.lines("error")[0]), "no object 'Key' under /House");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"door opened"});
  EXPECT_EQ(log.errors(), std::vector<std::string>{"no object 'Key' under /House"});
}

TEST(Log, QuietLogStillTracesAndKeeps) {
  Trace trace;
  trace.captureLines(true);
  Log log(trace);
  log.setEcho(false);
  testing::internal::CaptureStderr();
  // The quotes must be escaped in the JSON trace line and come back unchanged when it is parsed.
  log.line("quiet \"line\"");
  log.error("quiet error");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(msgOf(trace.lines("log").at(0)), "quiet \"line\"");
  EXPECT_EQ(trace.lines("error").size(), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(Log, KeepsTheLatestThousandLines) {
  Trace trace;
  Log log(trace);
  log.setEcho(false);
  // Writes 0 to 1004, five more than are kept, so 0 to 4 drop out and "5" is the oldest left.
  for (int n = 0; n < 1005; ++n) log.line(std::to_string(n));
  ASSERT_EQ(log.lines().size(), 1000u);
  EXPECT_EQ(log.lines().front(), "5");
  EXPECT_EQ(log.lines().back(), "1004");
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine
