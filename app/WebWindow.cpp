// The web front-end: the window build's frame, driven by the browser's
// animation frames instead of a loop, with the settings store kept in
// IndexedDB by the page (web/shell.js).
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Window.h"
#include "app/WindowLoop.h"
#include "engine/core/Object.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/Progress.h"

namespace app {
namespace {

// Lives on after main returns: the browser calls back into it every frame.
std::unique_ptr<WindowLoop> running;
// The page is hidden or covered (portrait): no frames run meanwhile.
bool held = false;

// Each frame's work in milliseconds, when each began, the render scale it
// drew at, how many frames ran, and when the first one was drawn (from the
// navigation's start), for scripts/bench-web and the tests to read off the
// page.
void browserFrame() {
  double begun = emscripten_get_now();
  // The page's env(safe-area-inset-*), in CSS pixels as the screen is.
  running->session().scene().service<engine::Ui>().setSafeInsets(
      float(EM_ASM_DOUBLE({ return Module.safeInset(0); })), float(EM_ASM_DOUBLE({ return Module.safeInset(1); })),
      float(EM_ASM_DOUBLE({ return Module.safeInset(2); })), float(EM_ASM_DOUBLE({ return Module.safeInset(3); })));
  bool more = running->frame();
  // The block is JavaScript, whose === the formatter would split.
  // clang-format off
  EM_ASM({
    if (Module.firstFrameMs === undefined) Module.firstFrameMs = performance.now();
    Module.frames = (Module.frames || 0) + 1;
    (Module.frameMs = Module.frameMs || []).push($0);
    (Module.frameAt = Module.frameAt || []).push(performance.now());
    (Module.frameScale = Module.frameScale || []).push($1);
    if (Module.frameMs.length > 4000) Module.frameMs.splice(0, 1000);
    if (Module.frameAt.length > 4000) Module.frameAt.splice(0, 1000);
    if (Module.frameScale.length > 4000) Module.frameScale.splice(0, 1000);
  }, emscripten_get_now() - begun, running->renderScale());
  // clang-format on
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

// A page cannot stop the program or start one: links open in a new tab
// and the menu has no Exit. The store hears whether IndexedDB takes it, and
// a level the URL asks for opens only when it is unlocked.
void prepareForPage(Session& session) {
  engine::Scene& scene = session.scene();
  scene.platform().canQuit = false;
  scene.platform().openUrl = [](const std::string& url) {
    return EM_ASM_INT({ return Module.openLink(UTF8ToString($0)) ? 1 : 0; }, url.c_str()) != 0;
  };
  engine::Store& store = scene.store();
  store.setBackingFailed(EM_ASM_INT({ return Module.storeFailing ? 1 : 0; }) != 0);
  EM_ASM({ Module.writeLevelScript($0); }, std::max(1, store.getInt(game::progress::kLevelLock)));
}

// The level's own pause button, pressed as a finger would, where it shows.
void pressPause(engine::Scene& scene) {
  engine::Object* o = scene.find("PauseBt");
  auto* button = o ? o->getComponent<engine::Button>() : nullptr;
  if (button && scene.service<engine::Ui>().reachable(*button)) button->click();
}

}  // namespace

int runWindow(const Options& o) {
  running = std::make_unique<WindowLoop>(o, pageWindow());
  if (auto status = running->begin(prepareForPage)) {
    EM_ASM({ Module.startFailed(); });
    return *status;
  }
  if (running->session().scene().store().movedAside())
    EM_ASM({ Module.showNotice('Saved progress could not be read; starting fresh'); });
  // Every write and save reaches IndexedDB; the page queues the syncs.
  running->session().scene().store().addObserver([](const engine::Store::Write&) { EM_ASM({ Module.syncStore(); }); });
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
// IndexedDB took every write so far (0), or refused one (1).
EMSCRIPTEN_KEEPALIVE void prankhouseBackingFailed(int failed) {
  if (app::running) app::running->session().scene().store().setBackingFailed(failed != 0);
}
// The page was hidden or covered (1) or is back (0): a level presses its
// pause and no frames run until the page is back.
EMSCRIPTEN_KEEPALIVE void prankhouseHold(int on) {
  if (!app::running || app::held == (on != 0)) return;
  app::held = on != 0;
  if (app::held) {
    app::pressPause(app::running->session().scene());
    emscripten_pause_main_loop();
  } else {
    emscripten_resume_main_loop();
  }
}
// {"scene", "level" (the level played, null off a level), "paused"} as JSON.
EMSCRIPTEN_KEEPALIVE const char* prankhouseState() {
  static std::string out;
  if (!app::running) return "null";
  engine::Scene& scene = app::running->session().scene();
  bool level = scene.sceneName() == "gameplay";
  engine::Object* panel = level ? scene.findPath("HudCanvas/PausePanel") : nullptr;
  bool paused = app::held || (panel && panel->activeInHierarchy());
  std::string played =
      level ? std::to_string(game::progress::levelToPlay(scene.store().getInt(game::progress::kCurrentLevel))) : "null";
  out = "{\"scene\":\"" + scene.sceneName() + "\",\"level\":" + played + ",\"paused\":" + (paused ? "true" : "false") +
        "}";
  return out.c_str();
}
}
