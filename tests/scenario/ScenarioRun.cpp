/*
 * Runs the program through the shell on a script and turns the JSON lines it traces into an
 * Outcome that tests can query. runScenario and runRealTime choose the environment and arguments,
 * and run builds the command, waits for it and collects status, errors and trace. Folders are
 * named after the running test and the process, so runs must start inside a test.
 */
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace scenario {

namespace fs = std::filesystem;

namespace {

bool matches(const json& e, const std::string& ev, const json& keys) {
  if (e.value("ev", "") != ev) return false;
  // Keys are a subset test: other fields of the event are ignored, and with no keys the event name
  // alone decides.
  for (auto& [k, v] : keys.items())
    if (!e.contains(k) || e[k] != v) return false;
  return true;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder for the running test's files, emptied first.
std::string testFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(PH_BINARY_DIR) / "scenario-runs" /
                 (std::string(info->test_suite_name()) + "." + info->name() + "-" + std::to_string(getpid()));
  // A second run in the same test deletes the files of the first, so data meant to outlast a run
  // belongs in testFilesFolder.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

}  // namespace

std::vector<json> matching(const std::vector<json>& list, const std::string& ev, const json& keys) {
  std::vector<json> out;
  for (const json& e : list)
    if (matches(e, ev, keys)) out.push_back(e);
  return out;
}

std::vector<json> Outcome::events(const std::string& ev, const json& keys) const { return matching(trace, ev, keys); }

int Outcome::find(const std::string& ev, const json& keys, int from) const {
  for (int i = std::max(from, 0); i < static_cast<int>(trace.size()); ++i)
    if (matches(trace[i], ev, keys)) return i;
  return -1;
}

std::vector<json> Outcome::sceneVisit(int index, int n) const {
  int seen = -1;
  std::vector<json> out;
  bool inside = false;
  for (const json& e : trace) {
    if (e.value("ev", "") == "scene") {
      if (inside) break;
      // seen advances only on scenes with this index, so n counts visits from 0: for scenes 0, 1,
      // 0, visit 1 of scene 0 starts at the third. The visit includes its own scene event and
      // stops before the next one.
      if (e["index"] == index && ++seen == n) inside = true;
    }
    if (inside) out.push_back(e);
  }
  return out;
}

json Outcome::step(int n) const {
  for (const json& e : trace)
    if (e.value("ev", "") == "script" && e["step"] == n) return e;
  return nullptr;
}

std::string testFilesFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(PH_BINARY_DIR) / "scenario-files" /
                 (std::string(info->test_suite_name()) + "." + info->name() + "-" + std::to_string(getpid()));
  // Not emptied, unlike testFolder, so that several runs of one test can share a store here.
  fs::create_directories(dir);
  return dir.string();
}

namespace {

// Runs the program as `prefix` PROGRAM `args` on the script and reads what
// the run left; `dataDir` empty: a fresh one in the run's folder.
Outcome run(const std::string& script, const std::string& prefix, const std::string& args,
            const std::string& dataDir = "", const std::string& shellPrefix = "") {
  std::string dir = testFolder();
  std::string traceFile = dir + "/trace.jsonl", errFile = dir + "/stderr.txt", statusFile = dir + "/status.txt";
  std::string program = prefix + " '" PH_PROGRAM "' " + args + " --content '" PH_CONTENT "' --data-dir '" +
                        (dataDir.empty() ? dir + "/data" : dataDir) + "' --script '" PH_TEST_DATA "/scripts/" + script +
                        "'";
  // Under a shell prefix (such as a file-size limit) the trace and errors
  // leave through a pipe, which no such limit binds, and the status through
  // a file written outside it.
  std::string cmd = "cd '" + dir + "' && " +
                    (shellPrefix.empty()
                         ? program + " --trace '" + traceFile + "' >/dev/null 2>'" + errFile + "'"
                         : "{ (" + shellPrefix + " " + program + " --trace - 2>&1); echo $? >&3; } 3>'" + statusFile +
                               "' | cat >'" + traceFile + "'");
  int st = std::system(cmd.c_str());
  Outcome r;
  r.dir = dir;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  // The pipeline's own status is that of cat, so the program's comes from the file; an empty file
  // counts as -1.
  if (!shellPrefix.empty()) {
    std::string status = slurp(statusFile);
    r.status = status.empty() ? -1 : std::stoi(status);
  }
  // Under a shell prefix this file does not exist and reads as empty; the errors then arrive among
  // the trace lines and are sorted out below.
  r.err = slurp(errFile);
  r.traceText = slurp(traceFile);
  std::istringstream in(r.traceText);
  std::string line;
  while (std::getline(in, line)) {
    // A line that opens with a brace must be complete JSON, or parse throws.
    if (line.starts_with("{")) r.trace.push_back(json::parse(line));
    else if (!line.empty()) r.err.append(line).push_back('\n');
  }
  return r;
}

}  // namespace

Outcome runScenario(const std::string& script, const std::string& extraArgs, bool window, const std::string& dataDir,
                    const std::string& shellPrefix) {
  // A window run steps 1/60 s a frame unless the test asks for longer ones.
  const bool ownStep = extraArgs.find("--fixed-dt") != std::string::npos;
  if (window)
    return run(script, "SDL_VIDEODRIVER=offscreen", (ownStep ? "" : "--fixed-dt 0.0166667 ") + extraArgs, dataDir,
               shellPrefix);
  return run(script, "", "--headless " + extraArgs, dataDir, shellPrefix);
}

Outcome runRealTime(const std::string& script, const std::string& env, const std::string& extraArgs) {
  // Passes neither --headless nor --fixed-dt. env stands before the program's name, so it has to
  // be shell assignments of the form NAME=value.
  return run(script, "SDL_VIDEODRIVER=offscreen " + env, extraArgs);
}

}  // namespace scenario
