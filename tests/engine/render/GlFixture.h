#pragma once
// A small offscreen window with renderer and UI painter for picture tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"

namespace engine {

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override { open(false); }

  // Opens the window with GL 3.3 core (or GLES 3.0 when asked); skips the
  // test when this machine can make no GL context at all.
  void open(bool gles) {
    painter.reset();
    renderer.reset();
    window.reset();
    // No display is needed: SDL draws through EGL into memory. An explicit
    // choice in the environment (an X server under xvfb-run) wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.gles = gles;
    // A virtual X server now and then refuses a connection right after the
    // previous window's closed; the next attempt gets through.
    std::string failure;
    for (int attempt = 0; attempt < 3 && !window; ++attempt) {
      try {
        window = std::make_unique<Window>(options);
      } catch (const std::runtime_error& e) {
        failure = e.what();
      }
    }
    if (!window) GTEST_SKIP() << failure;
    renderer = std::make_unique<Renderer>();
    painter = std::make_unique<UiPainter>();
  }

  static CameraView camera(glm::vec3 position = {0, 0, -3}, glm::vec3 euler = {0, 0, 0}) {
    CameraView view;
    view.position = position;
    view.rotation = fromEuler(euler);
    view.clearColour = {0, 0, 0, 1};
    return view;
  }

  DrawItem item(const char* mesh, glm::vec3 position, glm::vec4 colour, glm::vec3 scale = glm::vec3(1.0f),
                glm::vec3 euler = {0, 0, 0}) {
    DrawItem drawn;
    drawn.mesh = renderer->builtinMesh(mesh);
    drawn.world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(fromEuler(euler)) *
                  glm::scale(glm::mat4(1.0f), scale);
    drawn.colour = colour;
    return drawn;
  }

  // Lighting that leaves every surface its own colour.
  static Lights flat() {
    Lights lights;
    lights.ambient = glm::vec3(1.0f);
    return lights;
  }

  // One frame of one camera, read back.
  Bitmap picture(const CameraView& view, const std::vector<DrawItem>& items, const Lights& lights = flat()) {
    renderer->beginFrame(kWidth, kHeight);
    renderer->drawView(view, items, lights);
    renderer->endFrame();
    return renderer->readPixels();
  }

  static std::string outputPath(const std::string& name) { return std::string(PH_BINARY_DIR) + "/" + name; }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiPainter> painter;
};

// Colour of a pixel as 0..255 integers, for readable failure messages.
inline glm::ivec3 rgb(const Bitmap& image, int x, int y) { return glm::ivec3(glm::u8vec3(image.pixel(x, y))); }

inline ::testing::AssertionResult near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 3) {
  glm::ivec3 d = glm::abs(actual - expected);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace engine
