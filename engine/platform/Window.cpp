/*
 * Owns the SDL window, its GL context and the attached game controllers, and offers them without
 * SDL types. The constructor starts the subsystems, tries a desktop GL context unless GLES was
 * asked for, falls back to GLES, and throws when neither works. pollEvents drains SDL's queue
 * through translateEvent and, on the way, opens and closes pads and toggles fullscreen. Impl holds
 * the handles, and its release undoes whatever had been set up, for the destructor and for a
 * failed construction alike.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/platform/SdlEvents.h"

namespace engine {
namespace {

struct ContextRequest {
  const char* label;
  int profile;
  int major;
  int minor;
};

constexpr ContextRequest kCore{"GL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3};
constexpr ContextRequest kGles{"GLES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0};

void setContextAttributes(const ContextRequest& request) {
  // Clears what an earlier attempt left behind. SDL reads these attributes when the window and
  // context are made, so they must be set before both.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

Uint32 windowFlags(const WindowOptions& options) {
  // High DPI lets the drawable have more pixels than the window has units, which is why size and
  // drawableSize are separate.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Holds just the subsystems that did start, so release does not quit one that failed.
  Uint32 subsystems = 0;
  bool gles = false;
  // Keyed by instance id, because that is what a removal event carries.
  std::map<SDL_JoystickID, SDL_GameController*> pads;

  // Makes window and context for one kind of GL; on failure leaves nothing
  // behind and returns SDL's reason.
  std::string tryCreate(const WindowOptions& options, const ContextRequest& request) {
    setContextAttributes(request);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, windowFlags(options));
    if (!window) return std::string(request.label) + ": window: " + SDL_GetError();
    context = SDL_GL_CreateContext(window);
    if (context) return "";
    std::string reason = std::string(request.label) + ": " + SDL_GetError();
    // The window was made for this request's attributes, so the next attempt starts with a new
    // one.
    SDL_DestroyWindow(window);
    window = nullptr;
    return reason;
  }

  void openPad(int deviceIndex) {
    // A device that cannot be opened is left out of the map; closePad later ignores its id.
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
      pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
  }

  void closePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
  }

  // Pads and context go before the window, and the subsystems last, since the earlier calls still
  // need them. The handles are reset, so a second call does nothing.
  void release() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    pads.clear();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (subsystems) SDL_QuitSubSystem(subsystems);
    context = nullptr;
    window = nullptr;
    subsystems = 0;
  }
};

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
  // Touches are handled as fingers, so neither kind may pose as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("window: cannot start SDL video: ") + SDL_GetError());
  impl_->subsystems = SDL_INIT_VIDEO;
  // Pads are optional: a machine without a joystick layer still gets a window.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) impl_->subsystems |= SDL_INIT_GAMECONTROLLER;

  std::string reasons;
  // A GLES request skips this attempt and leaves reasons empty, so no "; " is put before the GLES
  // message.
  if (!options.gles) reasons = impl_->tryCreate(options, kCore);
  if (!impl_->context) {
    std::string gles = impl_->tryCreate(options, kGles);
    reasons += (reasons.empty() ? "" : "; ") + gles;
    impl_->gles = true;
  }
  if (!impl_->context) {
    // The destructor does not run when a constructor throws, so the subsystems are shut down here.
    // The throw above needs no such call, as nothing had started.
    impl_->release();
    throw std::runtime_error("window: no GL context (" + reasons + ")");
  }
  // Adaptive vsync where the driver has it, plain vsync otherwise; a
  // driver with neither simply runs unsynchronized.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
}

Window::~Window() { impl_->release(); }

std::vector<PlatformEvent> Window::pollEvents() {
  std::vector<PlatformEvent> events;
  SDL_Event sdlEvent;
  while (SDL_PollEvent(&sdlEvent)) {
    std::optional<PlatformEvent> event = translateEvent(sdlEvent);
    if (!event) continue;
    if (event->type == EventType::PadAdded) {
      // The pad is opened while its device index is still valid; then the index is exchanged for
      // the instance id, so callers see the same id here as in the pad's later events.
      impl_->openPad(event->pad);
      event->pad = SDL_JoystickGetDeviceInstanceID(event->pad);
    }
    if (event->type == EventType::PadRemoved) impl_->closePad(event->pad);
    // Repeats are ignored, or holding F11 would keep flipping the mode. The key event is still
    // passed on to the caller.
    if (event->type == EventType::KeyDown && event->name == "F11" && !event->repeat) setFullscreen(!fullscreen());
    events.push_back(std::move(*event));
  }
  return events;
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

glm::ivec2 Window::size() const {
  glm::ivec2 size;
  SDL_GetWindowSize(impl_->window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
  return size;
}

// Drawable pixels per window unit: an 800x600 window with a 1600x1200 drawable gives (2, 2). A
// window without area gives 1 instead of dividing by zero.
glm::vec2 Window::pixelScale() const {
  glm::vec2 window = size();
  glm::vec2 drawable = drawableSize();
  if (window.x <= 0 || window.y <= 0) return glm::vec2(1.0f);
  return drawable / window;
}

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// SDL's desktop fullscreen value includes the plain fullscreen bit, so a window in either mode
// counts.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Window::gles() const { return impl_->gles; }

std::string Window::videoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

int Window::attachedPads() const { return int(impl_->pads.size()); }

void Window::rumble(float strength, float seconds) {
  // Clamped before the conversion, since a float outside the Uint16 range must not be cast: 0.5
  // becomes 32767 and 1.5 becomes 65535. Negative times likewise become 0 below.
  auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  auto ms = static_cast<Uint32>(std::max(seconds, 0.0f) * 1000);
  for (auto& [id, pad] : impl_->pads) SDL_GameControllerRumble(pad, level, level, ms);
#ifdef __EMSCRIPTEN__
  // A phone has one motor and no strength: the page vibrates it for as long,
  // where the browser lets it.
  EM_ASM({ Module.vibrate($0); }, ms);
#endif
}

// Goes through SDL's queue, so the request comes out of pollEvents as a Quit event, just like a
// user closing the window.
void Window::requestQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace engine
