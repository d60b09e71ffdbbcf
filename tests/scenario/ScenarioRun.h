#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

using nlohmann::json;

// One run of the real program on the game's content with a script from
// scripts/, and what it left behind: exit status, trace and error output.
struct Outcome {
  int status = -1;
  std::vector<json> trace;
  std::string traceText;  // the trace file as written, byte for byte
  std::string err;
  std::string dir;  // the run's folder: its data, trace and pictures

  // Every trace event of kind `ev` that also matches `keys`, in order.
  std::vector<json> events(const std::string& ev, const json& keys = json::object()) const;
  // Index in the trace of the first matching event at or after `from`;
  // -1 when there is none.
  int find(const std::string& ev, const json& keys = json::object(), int from = 0) const;
  // The trace from the n-th load (0-based) of scene `index` up to the next
  // scene load: the events of that one display of the scene.
  std::vector<json> sceneVisit(int index, int n = 0) const;
  // The script steps' results by step number.
  json step(int n) const;
};

// Runs the program on `script` (a file in scripts/) in a fresh data folder
// (a first install) named after the running test, with more command-line
// arguments; `window`: the window build on the offscreen video driver, 1/60 s
// a frame unless `extraArgs` gives its own --fixed-dt.
// `dataDir`: a data folder of the test's own instead, kept between runs;
// `shellPrefix`: shell commands before the program's (limits, traps).
Outcome runScenario(const std::string& script, const std::string& extraArgs = "", bool window = false,
                    const std::string& dataDir = "", const std::string& shellPrefix = "");
// A folder for the running test's own files (such as a data folder), kept
// between its runs.
std::string testFilesFolder();

// The window build on the offscreen video driver at the pace of the
// clock on the wall, as a player's runs, with `env` (NAME=value ...) set
// for the program: for what keeps wall-clock time, like a sound device.
// The run's folder is its working directory.
Outcome runRealTime(const std::string& script, const std::string& env, const std::string& extraArgs = "");

// Events of `ev` matching `keys` in a list of events.
std::vector<json> matching(const std::vector<json>& list, const std::string& ev, const json& keys = json::object());

}  // namespace scenario
