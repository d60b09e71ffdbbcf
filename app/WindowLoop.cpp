#include "app/WindowLoop.h"

#include <cstdio>

#include "engine/audio/openal/OpenALBackend.h"
#include "engine/core/DebugDraw.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StillLight.h"
#include "engine/render/UiPainter.h"
#include "engine/store/Store.h"
#include "engine/ui/KeyRouting.h"

namespace app {

namespace {

// Pointer ids: the mouse is 0, fingers follow (keys use negative ones).
constexpr int kMousePointer = 0;
constexpr int kFingerBase = 1;

// The mask keeps 30 bits, so the id fits a positive int, and the base keeps it off the mouse:
// finger 0 becomes pointer 1.
int fingerPointer(const engine::PlatformEvent& e) { return kFingerBase + static_cast<int>(e.finger & 0x3fffffff); }

// Pointer events go to the UI's hit tests; keys, the right mouse button,
// the wheel and pads go through the on-screen controls they stand for.
void handlePointer(const engine::PlatformEvent& e, engine::Scene& scene, engine::KeyRouting& keys, glm::vec2 size) {
  using engine::EventType;
  bool down = e.type == EventType::MouseDown || e.type == EventType::FingerDown;
  switch (e.type) {
    case EventType::MouseDown:
    case EventType::MouseUp:
      if (e.button == engine::MouseButton::Left)
        scene.service<engine::Ui>().queuePointer(kMousePointer, e.position, down);
      if (e.button == engine::MouseButton::Right) keys.mouseLook(down);
      break;
    case EventType::MouseMove:
      scene.service<engine::Ui>().queuePointerMove(kMousePointer, e.position);
      keys.mouseMotion(e.delta);
      break;
    case EventType::FingerDown:
    case EventType::FingerUp:
      scene.service<engine::Ui>().queuePointer(fingerPointer(e), e.position * size, down);
      break;
    case EventType::FingerMove:
      scene.service<engine::Ui>().queuePointerMove(fingerPointer(e), e.position * size);
      break;
    case EventType::MouseWheel: keys.wheel(e.delta.y); break;
    default: break;
  }
}

// Feeds one window event to the game; false when the window should close.
bool handle(const engine::PlatformEvent& e, engine::Scene& scene, engine::KeyRouting& keys, engine::Window& window,
            engine::DebugOverlay& overlay) {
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

WindowLoop::WindowLoop(const Options& o, const engine::WindowOptions& window) : opts_(o), window_(window) {}

// Defined here, where the types that the members own are complete, as deleting them requires.
WindowLoop::~WindowLoop() = default;

std::optional<int> WindowLoop::begin(const std::function<void(Session&)>& prepare) {
  try {
    session_ = std::make_unique<Session>(opts_,
                                         [](engine::Log& log) { return engine::OpenALBackend::openOrSilent(log); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse: %s\n", e.what());
    return 2;
  }
  engine::Scene& scene = session_->scene();
  // Still geometry draws with the light baked beside its scene.
  scene.addService(std::make_unique<engine::StillLight>(scene));
  scene.platform().openUrl = [&scene](const std::string& url) {
    std::string refused = engine::openUrl(url);
    if (!refused.empty()) scene.log().line(refused);
    return refused.empty();
  };
  try {
    keys_ = std::make_unique<engine::KeyRouting>(scene, engine::ControlMap::load(scene.content()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse: %s\n", e.what());
    return 2;
  }
  renderer_ = std::make_unique<engine::Renderer>();
  painter_ = std::make_unique<engine::UiPainter>();
  if (!painter_->fontWarning().empty()) scene.log().line(painter_->fontWarning());
  sceneRenderer_ = std::make_unique<engine::SceneRenderer>(*renderer_, *painter_);
  overlay_ = std::make_unique<engine::DebugOverlay>();
  start_ = Clock::now();
  if (prepare) prepare(*session_);
  if (auto status = session_->begin()) return status;
  if (session_->script()) session_->script()->setWindowed(true);
  // The quality setting as stored, then as the settings screen writes it:
  // the frame itself never asks the store.
  engine::Store& store = scene.store();
  renderScale_.setQuality(engine::RenderScale::qualityOf(store.getInt("Quality")));
  store.addObserver([this](const engine::Store::Write& w) {
    if (w.key == "Quality" && w.ival) renderScale_.setQuality(engine::RenderScale::qualityOf(*w.ival));
  });
  // The first scene is drawn for real at once: a warm-up would only hold
  // back the first frame, with its sound already playing.
  warmedScene_ = scene.sceneIndex();
  last_ = Clock::now();
  return std::nullopt;
}

float WindowLoop::renderScale() const { return renderer_ ? renderer_->scale() : 1.0f; }

bool WindowLoop::frame() {
  Session& session = *session_;
  engine::Scene& scene = session.scene();
  bool running = true;
  for (const auto& e : window_.pollEvents()) running = handle(e, scene, *keys_, window_, *overlay_) && running;
  auto now = Clock::now();
  float dt = opts_.fixedDtGiven ? opts_.fixedDt : std::chrono::duration<float>(now - last_).count();
  last_ = now;
  rt_ += dt;
  scene.service<engine::Ui>().setScreenSize(window_.size());
  keys_->apply();
  session.runFrame(dt, rt_);
  if (auto r = scene.input().takeRumble()) window_.rumble(r->strength, r->seconds);
  glm::ivec2 px = window_.drawableSize();
  renderer_->setScale(renderScale_.scale());
  renderer_->setInsetsEveryOther(renderScale_.tight());
  renderer_->beginFrame(px.x, px.y);
  sceneRenderer_->drawCameras(scene);
  renderer_->endFrame();
  painter_->beginFrame(window_.size(), window_.pixelScale(), dt);
  sceneRenderer_->drawDebug(scene);
  sceneRenderer_->drawUi(scene);
  overlay_->draw(dt, renderer_->stats().drawCalls);
  painter_->endFrame();
  if (session.script())
    for (const std::string& file : session.script()->takeScreenshots()) {
      std::string err = renderer_->screenshot(file);
      if (!err.empty()) scene.log().line(err);
    }
  window_.swap();
  renderer_->finish();
  if (!session.bench().firstFrameMs)
    session.bench().firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
  const int shown = scene.sceneIndex();
  session.endFrame();
  const double frameUs = std::chrono::duration<double, std::micro>(Clock::now() - now).count();
  // A run stepped by a fixed frame time is one whose pictures must not
  // depend on how busy the machine is: auto holds its scale there.
  if (!opts_.fixedDtGiven) renderScale_.frame(float(frameUs / 1000));
  if (opts_.bench) {
    session.bench().frameUs.push_back(frameUs);
    session.bench().renderScaleSum += renderer_->scale();
    session.bench().sceneFirstFrameUs.emplace(shown, frameUs);
  }
  if (scene.sceneIndex() != warmedScene_) warmUp(scene);
  return running && !session.done(rt_);
}

// Draws a scene just loaded once where nothing shows: the driver builds
// the shader variants its views and UI use, and the meshes and textures go up,
// while the last frame (the level select's loading screen) stays on the
// screen, not in the scene's first frames.
void WindowLoop::warmUp(engine::Scene& scene) {
  const auto start = Clock::now();
  warmedScene_ = scene.sceneIndex();
  glm::ivec2 px = window_.drawableSize();
  renderer_->setScale(renderScale_.scale());
  // Every view is drawn, or its shaders would not be built.
  renderer_->setInsetsEveryOther(false);
  renderer_->beginFrame(px.x, px.y);
  sceneRenderer_->drawCameras(scene);
  renderer_->endFrame();
  painter_->beginFrame(window_.size(), window_.pixelScale(), 1.0f / 60);
  sceneRenderer_->drawUi(scene);
  painter_->endFrame();
  renderer_->finish();
  session_->bench().warmUpMs[warmedScene_] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int WindowLoop::finish() {
  Session& session = *session_;
  int status = session.finish();
  if (opts_.bench) {
    auto& b = session.bench();
    // The scene clock's time against the real time since start_ gives the speedup in the bench
    // line.
    b.simulated = session.scene().clock().time();
    b.realSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
    std::printf("%s\n", b.json().c_str());
  }
  return status;
}

}  // namespace app
