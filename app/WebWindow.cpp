// The web front-end: the window build's frame, driven by the browser's
// animation frames instead of a loop, with the settings store kept in
// IndexedDB by the page (web/shell.js).
#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "app/Window.h"
#include "app/WindowLoop.h"
#include "game/gameplay/Progress.h"

namespace app {
namespace {

// Lives on after main returns: the browser calls back into it every frame.
std::unique_ptr<WindowLoop> running;

// Each frame's work in milliseconds, when each began, how many frames ran,
// and when the first one was drawn (from the navigation's start), for scripts/bench-web and the
// tests to read off the page.
void browserFrame() {
  double begun = emscripten_get_now();
  bool more = running->frame();
  EM_ASM({
    if (Module.firstFrameMs === undefined) Module.firstFrameMs = performance.now();
    Module.frames = (Module.frames || 0) + 1;
    (Module.frameMs = Module.frameMs || []).push($0);
    (Module.frameAt = Module.frameAt || []).push(performance.now());
    if (Module.frameMs.length > 4000) Module.frameMs.splice(0, 1000);
    if (Module.frameAt.length > 4000) Module.frameAt.splice(0, 1000);
  }, emscripten_get_now() - begun);
  if (more) return;
  emscripten_cancel_main_loop();
  running->finish();
}

engine::WindowOptions pageWindow() {
  engine::WindowOptions w;
  w.gles = true;
  w.width = EM_ASM_INT({ return window.innerWidth; });
  w.height = EM_ASM_INT({ return window.innerHeight; });
  return w;
}

}  // namespace

int runWindow(const Options& o) {
  running = std::make_unique<WindowLoop>(o, pageWindow());
  if (auto status = running->begin()) return *status;
  // Every write and save reaches IndexedDB; the page queues the syncs.
  running->session().scene().store().addObserver(
      [](const engine::Store::Write&) { EM_ASM({ Module.syncStore(); }); });
  emscripten_set_main_loop(browserFrame, 0, false);
  return 0;
}

}  // namespace app

// The page's API (window.prankhouse) reads progress through these.
extern "C" {
EMSCRIPTEN_KEEPALIVE int prankhouseCoins() {
  return app::running ? app::running->session().scene().store().getInt(game::progress::kCoins) : -1;
}
// The highest level open; level 1 is open before the store says so.
EMSCRIPTEN_KEEPALIVE int prankhouseUnlocked() {
  if (!app::running) return -1;
  return std::max(1, app::running->session().scene().store().getInt(game::progress::kLevelLock));
}
}
