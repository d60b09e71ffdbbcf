#include "app/Window.h"

#include <chrono>
#include <cstdio>

#include "app/Session.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiPainter.h"

namespace app {

using Clock = std::chrono::steady_clock;

namespace {

// Pointer ids: the mouse is 0, fingers follow.
constexpr int kMousePointer = 0;
constexpr int kFingerBase = 1;

// Feeds one window event to the game; false when the window should close.
bool handle(const engine::PlatformEvent& e, engine::Scene& scene, engine::Window& window,
            engine::DebugOverlay& overlay) {
  using engine::EventType;
  engine::Vec2 size = window.size();
  switch (e.type) {
    case EventType::Quit: return false;
    case EventType::KeyDown:
      if (e.name == "F3" && !e.repeat) overlay.toggle();
      break;
    case EventType::MouseDown:
    case EventType::MouseUp:
      if (e.button == engine::MouseButton::Left)
        scene.ui().queuePointer(kMousePointer, e.position, e.type == EventType::MouseDown);
      break;
    case EventType::FingerDown:
    case EventType::FingerUp:
      scene.ui().queuePointer(kFingerBase + static_cast<int>(e.finger), e.position * size,
                              e.type == EventType::FingerDown);
      break;
    case EventType::MouseWheel: scene.input().setAxis("Mouse Scroll Wheel", e.delta.y); break;
    default: break;
  }
  return true;
}

}  // namespace

int runWindow(const Options& o) {
  engine::Window window;
  Session session(o, [](engine::Log& log) { return engine::OpenALBackend::openOrSilent(log); });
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
  auto start = Clock::now();
  if (auto status = session.begin()) return *status;
  if (session.script()) session.script()->setWindowed(true);

  auto last = Clock::now();
  double rt = 0;
  bool running = true;
  while (running) {
    scene.input().setAxis("Mouse Scroll Wheel", 0);
    for (const auto& e : window.pollEvents()) running = handle(e, scene, window, overlay) && running;
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    rt += dt;
    scene.ui().setScreenSize(window.size());
    session.runFrame(dt, rt);
    glm::ivec2 px = window.drawableSize();
    renderer.beginFrame(px.x, px.y);
    sceneRenderer.drawCameras(scene);
    renderer.endFrame();
    painter.beginFrame(window.size(), window.pixelScale(), dt);
    sceneRenderer.drawUi(scene);
    overlay.draw(dt, renderer.stats().drawCalls);
    painter.endFrame();
    if (session.script())
      for (const std::string& file : session.script()->takeScreenshots()) {
        std::string err = renderer.screenshot(file);
        if (!err.empty()) scene.log().line(err);
      }
    window.swap();
    if (!session.bench().firstFrameMs)
      session.bench().firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    session.endFrame();
    if (o.bench) session.bench().frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - now).count());
    if (session.done(rt)) running = false;
  }
  session.finish();
  if (o.bench) {
    auto& b = session.bench();
    b.simulated = scene.clock().time();
    b.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s\n", b.json().c_str());
  }
  return 0;
}

}  // namespace app
