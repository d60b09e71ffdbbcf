#pragma once
#include <string>
#include <vector>

namespace app {

// Every problem of a content folder, one line each, naming the file, the
// place in it and what was expected: each scene of build.json (and every
// other scene file) read to the end past its errors, every prefab on its
// own, and every material, mesh, animation clip, controller, image and
// sound. No problems when all is well.
struct ContentReport {
  int files = 0;
  std::vector<std::string> problems;
};
ContentReport checkContent(const std::string& dir);

}  // namespace app
