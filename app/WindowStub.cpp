/*
 * Takes the place of a window front-end by printing an error that points to --headless and
 * returning 1.
 */
#include <cstdio>

#include "app/Window.h"

namespace app {

int runWindow(const Options&) {
  std::fprintf(stderr, "prankhouse: this build has no window front-end; run with --headless\n");
  return 1;
}

}  // namespace app
