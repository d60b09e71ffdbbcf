// prankhouse-bake [--check] [DIR]: bakes the content folder's ready-made
// data (the scenes' navmeshes and, in the window build, the light of their
// still geometry) beside its scenes; with --check, writes
// nothing and fails when a kept bake no longer fits its scene. Exit 2 when
// anything failed.
#include <cstdio>
#include <string>
#include <vector>

#include "app/ContentBake.h"
#if PH_BAKE_LIGHT
#include "app/LightBakeStep.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool check = !args.empty() && args.front() == "--check";
  if (check) args.erase(args.begin());
  if (args.size() > 1 || (!args.empty() && args.front().starts_with("-"))) {
    std::fprintf(stderr, "usage: prankhouse-bake [--check] [CONTENT_DIR]\n");
    return 2;
  }
  const std::string dir = args.empty() ? PH_SOURCE_CONTENT : args.front();
  try {
    app::BakeReport r = app::bakeContent(dir, !check);
#if PH_BAKE_LIGHT
    app::bakeSceneLight(dir, !check, r);
#endif
    for (const std::string& l : r.lines) std::printf("%s\n", l.c_str());
    for (const std::string& p : r.problems) std::fprintf(stderr, "prankhouse-bake: %s\n", p.c_str());
    return r.problems.empty() ? 0 : 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse-bake: %s\n", e.what());
    return 2;
  }
}
