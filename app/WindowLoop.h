#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/render/RenderScale.h"
#include "engine/platform/Window.h"

namespace engine {
class DebugOverlay;
class KeyRouting;
class Renderer;
class SceneRenderer;
class UiPainter;
}  // namespace engine

namespace app {

// The game in a window with sound, one frame per call: the desktop build
// calls `frame` in a loop, the web build once per browser frame.
class WindowLoop {
 public:
  // Opens the window; throws std::runtime_error when it cannot.
  WindowLoop(const Options& o, const engine::WindowOptions& window);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Makes the session and loads the first scene; the exit status when the
  // game cannot start. `prepare` sees the session (its store open) before
  // the first scene loads: a front-end's own platform goes in there.
  std::optional<int> begin(const std::function<void(Session&)>& prepare = {});
  // Events, one game frame and its drawing; false once the game should stop.
  bool frame();
  // Ends the run (and prints --bench timings); the exit status.
  int finish();
  // The scale of the window the 3D views were last drawn at.
  float renderScale() const;

  Session& session() { return *session_; }

 private:
  using Clock = std::chrono::steady_clock;
  void warmUp(engine::Scene& scene);
  Options opts_;
  engine::Window window_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::UiPainter> painter_;
  std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
  std::unique_ptr<engine::DebugOverlay> overlay_;
  std::unique_ptr<engine::KeyRouting> keys_;
  engine::RenderScale renderScale_;
  Clock::time_point start_;
  Clock::time_point last_;
  double rt_ = 0;
  // The scene whose views were last drawn offscreen to warm the driver up.
  int warmedScene_ = -1;
};

}  // namespace app
