#include <csignal>
#include <cstdio>
#include <string>

#include "app/ContentCheck.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "app/Window.h"

// Every problem on standard error, a summary on standard output; exit 2 if any.
static int checkContent(const std::string& dir) {
  app::ContentReport r = app::checkContent(dir);
  for (const std::string& p : r.problems) std::fprintf(stderr, "%s\n", p.c_str());
  std::printf("%s: %d files, %zu problems\n", dir.c_str(), r.files, r.problems.size());
  return r.problems.empty() ? 0 : 2;
}

int main(int argc, char** argv) {
  // A trace pipe whose reader went away is a failed write (EPIPE), told
  // and ended with status 1, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  app::Options o;
  if (auto status = app::parseOptions(argc, argv, o)) return *status;
  try {
    if (o.checkContent) return checkContent(o.contentDir);
    return o.headless ? app::runHeadless(o) : app::runWindow(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse: %s\n", e.what());
    return 1;
  }
}
