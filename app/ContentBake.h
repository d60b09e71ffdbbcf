#pragma once
#include <string>
#include <vector>

namespace engine {
struct Run;
}

namespace app {

// Bakes what the content's scenes would otherwise work out at load: for
// each scene of build.json with a walkable floor, its navmesh, written
// beside the scene file with the hash of what it was baked from. One line
// per scene on what was done; problems make no file and are listed. With
// `write` false nothing is written, and a kept bake that a load would not
// take is a problem.
struct BakeReport {
  std::vector<std::string> lines;
  std::vector<std::string> problems;
};
BakeReport bakeContent(const std::string& dir, bool write = true);

// Makes `w` load scenes as the game would, headless and quiet: every type
// registered, the headless services installed, nothing echoed.
void prepareBakeRun(engine::Run& w);

}  // namespace app
