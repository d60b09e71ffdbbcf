/*
 * Runs the game in a window: begin once, frame until it returns false, then finish for the status.
 */
#include "app/Window.h"

#include "app/WindowLoop.h"

namespace app {

int runWindow(const Options& o) {
  engine::WindowOptions window;
  window.width = o.windowWidth;
  window.height = o.windowHeight;
  WindowLoop loop(o, window);
  if (auto status = loop.begin()) return *status;
  while (loop.frame()) {
  }
  return loop.finish();
}

}  // namespace app
