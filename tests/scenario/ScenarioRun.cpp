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

namespace {

// Runs the program as `prefix` PROGRAM `args` on the script and reads what
// the run left.
Outcome run(const std::string& script, const std::string& prefix, const std::string& args) {
  std::string dir = testFolder();
  std::string traceFile = dir + "/trace.jsonl", errFile = dir + "/stderr.txt";
  std::string cmd = "cd '" + dir + "' && " + prefix + " '" PH_PROGRAM "' " + args + " --content '" PH_CONTENT +
                    "' --data-dir '" + dir + "/data' --trace '" + traceFile + "' --script '" PH_TEST_DATA
                    "/scripts/" + script + "' >/dev/null 2>'" + errFile + "'";
  int st = std::system(cmd.c_str());
  Outcome r;
  r.dir = dir;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = slurp(errFile);
  r.traceText = slurp(traceFile);
  std::istringstream in(r.traceText);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) r.trace.push_back(json::parse(line));
  return r;
}

}  // namespace

Outcome runScenario(const std::string& script, const std::string& extraArgs, bool window) {
  // A window run steps 1/60 s a frame unless the test asks for longer ones.
  const bool ownStep = extraArgs.find("--fixed-dt") != std::string::npos;
  if (window) return run(script, "SDL_VIDEODRIVER=offscreen", (ownStep ? "" : "--fixed-dt 0.0166667 ") + extraArgs);
  return run(script, "", "--headless " + extraArgs);
}

Outcome runRealTime(const std::string& script, const std::string& env, const std::string& extraArgs) {
  return run(script, "SDL_VIDEODRIVER=offscreen " + env, extraArgs);
}

}  // namespace scenario
