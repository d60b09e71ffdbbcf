#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"

namespace engine {

// A rectangle in window coordinates, origin top-left, y down.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 24.0f;  // line height in window coordinates
  glm::vec4 colour{1.0f};
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  // Breaks lines between words to fit the rect's width; '\n' always breaks.
  bool wrap = true;
  bool bold = false;
};

// Paints the 2D UI above the 3D frame through Dear ImGui's draw lists. A
// frame is beginFrame, any primitives (later ones over earlier ones, all
// under ImGui windows such as the debug overlay), then endFrame, after the
// renderer's endFrame and before the swap. Needs the GL context current for
// its whole life; only one may exist at a time.
class UiPainter {
 public:
  // Font folders searched, in order, for DejaVuSans.ttf and
  // DejaVuSans-Bold.ttf.
  static std::vector<std::string> defaultFontFolders();

  // A missing font falls back to ImGui's built-in one; fontWarning says so.
  explicit UiPainter(const std::vector<std::string>& fontFolders = defaultFontFolders());
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // "" when both fonts were found, else which were not.
  const std::string& fontWarning() const;

  // windowSize in window coordinates; pixelScale = drawable pixels per
  // window coordinate; frameSeconds = real time since the last frame.
  void beginFrame(glm::vec2 windowSize, glm::vec2 pixelScale, float frameSeconds);
  void endFrame();
  // ImGui draw commands of the last frame.
  int drawCommands() const;

  void fillRect(const UiRect& rect, const glm::vec4& colour, float rounding = 0.0f);
  // uv = u0, v0, u1, v1 with v = 0 at the bottom of the image, as on meshes.
  void image(const UiRect& rect, TextureId texture, const glm::vec4& tint, const glm::vec4& uv = {0, 0, 1, 1},
             float rounding = 0.0f);
  // thickness 0 fills the circle; otherwise a ring of that width.
  void circle(glm::vec2 centre, float radius, const glm::vec4& colour, float thickness = 0.0f);
  void line(glm::vec2 from, glm::vec2 to, const glm::vec4& colour, float thickness = 1.0f);
  // Only the first `shown` bytes of the laid-out text are drawn.
  void text(const UiRect& rect, std::string_view text, const TextStyle& style, size_t shown = std::string_view::npos);
  // Width and height the text takes when laid out in `rect`.
  glm::vec2 measureText(const UiRect& rect, std::string_view text, const TextStyle& style);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
