#include "app/Window.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/Session.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/core/DebugDraw.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/KeyRouting.h"

namespace app {

using Clock = std::chrono::steady_clock;

namespace {

// Pointer ids: the mouse is 0, fingers follow (keys use negative ones).
constexpr int kMousePointer = 0;
constexpr int kFingerBase = 1;

int fingerPointer(const engine::PlatformEvent& e) { return kFingerBase + static_cast<int>(e.finger & 0x3fffffff); }

// Pointer events go to the UI's hit tests; keys, the right mouse button,
// the wheel and pads go through the on-screen controls they stand for.
void handlePointer(const engine::PlatformEvent& e, engine::Scene& scene, engine::KeyRouting& keys,
                   glm::vec2 size) {
  using engine::EventType;
  bool down = e.type == EventType::MouseDown || e.type == EventType::FingerDown;
  switch (e.type) {
    case EventType::MouseDown:
    case EventType::MouseUp:
      if (e.button == engine::MouseButton::Left) scene.service<engine::Ui>().queuePointer(kMousePointer, e.position, down);
      if (e.button == engine::MouseButton::Right) keys.mouseLook(down);
      break;
    case EventType::MouseMove:
      scene.service<engine::Ui>().queuePointerMove(kMousePointer, e.position);
      keys.mouseMotion(e.delta);
      break;
    case EventType::FingerDown:
    case EventType::FingerUp: scene.service<engine::Ui>().queuePointer(fingerPointer(e), e.position * size, down); break;
    case EventType::FingerMove: scene.service<engine::Ui>().queuePointerMove(fingerPointer(e), e.position * size); break;
    case EventType::MouseWheel: keys.wheel(e.delta.y); break;
    default: break;
  }
}

// Feeds one window event to the game; false when the window should close.
bool handle(const engine::PlatformEvent& e, engine::Scene& scene, engine::KeyRouting& keys,
            engine::Window& window, engine::DebugOverlay& overlay) {
  using engine::EventType;
  switch (e.type) {
    case EventType::Quit: return false;
    case EventType::KeyDown:
    case EventType::KeyUp:
      if (e.repeat) break;
      if (e.name == "F3" && e.type == EventType::KeyDown) overlay.toggle();
      if (e.name == "F4" && e.type == EventType::KeyDown) scene.runState<engine::DebugDraw>().toggle();
      keys.key(e.name, e.type == EventType::KeyDown);
      break;
    case EventType::PadButtonDown:
    case EventType::PadButtonUp: keys.padButton(e.name, e.type == EventType::PadButtonDown); break;
    case EventType::PadAxis: keys.padAxis(e.name, e.value); break;
    case EventType::PadRemoved: keys.padLost(); break;
    default: handlePointer(e, scene, keys, window.size()); break;
  }
  return true;
}

}  // namespace

int runWindow(const Options& o) {
  engine::Window window;
  std::unique_ptr<Session> made;
  try {
    made = std::make_unique<Session>(o, [](engine::Log& log) { return engine::OpenALBackend::openOrSilent(log); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse: %s\n", e.what());
    return 2;
  }
  Session& session = *made;
  engine::Scene& scene = session.scene();
  scene.platform().openUrl = [&scene](const std::string& url) {
    std::string refused = engine::openUrl(url);
    if (!refused.empty()) scene.log().line(refused);
    return refused.empty();
  };
  engine::Renderer renderer;
  engine::UiPainter painter;
  engine::SceneRenderer sceneRenderer(renderer, painter);
  engine::DebugOverlay overlay;
  engine::KeyRouting keys(scene);
  auto start = Clock::now();
  if (auto status = session.begin()) return *status;
  if (session.script()) session.script()->setWindowed(true);

  auto last = Clock::now();
  double rt = 0;
  bool running = true;
  while (running) {
    for (const auto& e : window.pollEvents()) running = handle(e, scene, keys, window, overlay) && running;
    auto now = Clock::now();
    float dt = o.fixedDtGiven ? o.fixedDt : std::chrono::duration<float>(now - last).count();
    last = now;
    rt += dt;
    scene.service<engine::Ui>().setScreenSize(window.size());
    keys.apply();
    session.runFrame(dt, rt);
    if (auto r = scene.input().takeRumble()) window.rumble(r->strength, r->seconds);
    glm::ivec2 px = window.drawableSize();
    renderer.beginFrame(px.x, px.y);
    sceneRenderer.drawCameras(scene);
    renderer.endFrame();
    painter.beginFrame(window.size(), window.pixelScale(), dt);
    sceneRenderer.drawDebug(scene);
    sceneRenderer.drawUi(scene);
    overlay.draw(dt, renderer.stats().drawCalls);
    painter.endFrame();
    if (session.script())
      for (const std::string& file : session.script()->takeScreenshots()) {
        std::string err = renderer.screenshot(file);
        if (!err.empty()) scene.log().line(err);
      }
    window.swap();
    renderer.finish();
    if (!session.bench().firstFrameMs)
      session.bench().firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    session.endFrame();
    if (o.bench) session.bench().frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - now).count());
    if (session.done(rt)) running = false;
  }
  int status = session.finish();
  if (o.bench) {
    auto& b = session.bench();
    b.simulated = scene.clock().time();
    b.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s\n", b.json().c_str());
  }
  return status;
}

}  // namespace app
