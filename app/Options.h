#pragma once
#include <optional>
#include <string>

namespace app {

// The command line of the program.
struct Options {
  bool headless = false;
  std::string dataDir;
  // Said once the run has a log, when the data folder is an unusual one.
  std::string dataDirNote;
  std::string contentDir;
  std::optional<int> scene;
  std::string script;
  std::string trace;
  uint32_t seed = 1;
  float fixedDt = 1.0f / 60.0f;
  // Given on the command line: the window build then steps by it too, so
  // scripted window runs (render tests) keep the same timing under load.
  bool fixedDtGiven = false;
  std::optional<double> maxSeconds;
  std::string ads;
  bool autoplay = false;
  bool bench = false;
  // --window-size WxH: the window build's size in window coordinates.
  int windowWidth = 1280;
  int windowHeight = 720;
  // --check-content: only check the content folder (contentDir) and exit.
  bool checkContent = false;
};

// Parses argv. Returns the exit status to stop with (0 after --help, 2 for
// bad arguments, with one line on stderr) or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
