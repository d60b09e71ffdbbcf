#include "app/Window.h"

#include "app/WindowLoop.h"

namespace app {

int runWindow(const Options& o) {
  WindowLoop loop(o, engine::WindowOptions{});
  if (auto status = loop.begin()) return *status;
  while (loop.frame()) {
  }
  return loop.finish();
}

}  // namespace app
