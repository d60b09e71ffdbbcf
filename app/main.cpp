#include <cstdio>

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Window.h"

int main(int argc, char** argv) {
  app::Options o;
  if (auto status = app::parseOptions(argc, argv, o)) return *status;
  try {
    return o.headless ? app::runHeadless(o) : app::runWindow(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse: %s\n", e.what());
    return 1;
  }
}
