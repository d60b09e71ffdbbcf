#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/PlatformEvent.h"

namespace engine {

struct WindowOptions {
  std::string title = "Prank House";
  // Window coordinates; the drawable may be larger on high-density displays.
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // Ask for GLES 3.0 straight away instead of trying GL 3.3 core first.
  bool gles = false;
};

// The game's window with its GL context, current on the calling thread from
// construction to destruction. Works on a desktop, under a virtual X server
// and with SDL's offscreen driver (no display at all). Only one may exist at
// a time.
class Window {
 public:
  // Throws std::runtime_error with one line saying what could not be made.
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Everything that happened since the last call. F11 also toggles
  // fullscreen here (its key events are still passed on); pads are opened
  // as they are attached.
  std::vector<PlatformEvent> pollEvents();
  void swap();

  // Size in window coordinates (what mouse events use).
  glm::ivec2 size() const;
  // Size of the GL drawable in pixels.
  glm::ivec2 drawableSize() const;
  // Drawable pixels per window coordinate.
  glm::vec2 pixelScale() const;

  void setFullscreen(bool on);
  bool fullscreen() const;
  // True when the context is GLES 3.0 rather than desktop GL.
  bool gles() const;
  // The video driver in use ("x11", "wayland", "offscreen"), for logs.
  std::string videoDriver() const;
  int attachedPads() const;
  // Rumbles every attached pad that can, strength 0..1; pads without a
  // motor ignore it.
  void rumble(float strength, float seconds);

  // Queues a quit event; the next pollEvents returns it.
  void requestQuit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
