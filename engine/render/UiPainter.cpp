/*
 * Turns the UI's rectangles, pictures, circles, lines and text into commands on ImGui's background
 * draw list, which endFrame sends to OpenGL. The painting calls belong between beginFrame and
 * endFrame, since ImGui resets the list with each new frame. beginFrame also stores the pixel
 * scale, from which text and measureText pick their font, so both follow the scale of the latest
 * frame, or 1 before the first. The two share one layout routine, so a measured size matches what
 * is drawn in the same rect.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <backends/imgui_impl_opengl3.h>
#include "engine/render/gl/Gl.h"
#include <imgui.h>

#include "engine/render/gl/FontSet.h"
#include "engine/render/gl/TextLayout.h"

namespace engine {
namespace {

ImVec2 im(glm::vec2 v) { return {v.x, v.y}; }

ImU32 im(const glm::vec4& colour) { return ImGui::ColorConvertFloat4ToU32({colour.r, colour.g, colour.b, colour.a}); }

// A texture id as ImGui carries it: the GL texture name.
ImTextureID imTexture(TextureId texture) {
  return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture.value));
}

// GetIO reaches the new context because CreateContext makes it current when no other one is.
ImGuiContext* makeContext() {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // With null names ImGui neither loads nor saves window settings or a log in the working
  // directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The UI takes its input from the engine's own hit tests, not ImGui's.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  return context;
}

// How much of the free space goes before the text.
float before(HAlign a) { return a == HAlign::Left ? 0.0f : a == HAlign::Centre ? 0.5f : 1.0f; }
float before(VAlign a) { return a == VAlign::Top ? 0.0f : a == VAlign::Middle ? 0.5f : 1.0f; }

}  // namespace

// The order of the members matters: the context must exist before FontSet's constructor adds fonts
// to the current context's atlas.
struct UiPainter::Impl {
  ImGuiContext* context = makeContext();
  FontSet fonts;
  glm::vec2 pixelScale{1.0f};
  int lastCommands = 0;

  explicit Impl(const std::vector<std::string>& folders) : fonts(folders) {
    ImGui_ImplOpenGL3_Init(glIsDesktop() ? "#version 330 core" : "#version 300 es");
  }
  // The backend goes first, as its state hangs on the context. The fonts member is destroyed only
  // after this body, so the font bytes outlive the atlas that points into them.
  ~Impl() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context);
  }

  ImDrawList& list() { return *ImGui::GetBackgroundDrawList(); }

  ImFont& font(const TextStyle& style) {
    // Picks by drawable pixels, not window coordinates: size 24 at a scale of 2 asks for 48 pixels
    // and gets the 72 pixel font. The larger axis counts when the two scales differ.
    return *fonts.pick(style.bold, style.size * std::max(pixelScale.x, pixelScale.y));
  }

  std::vector<TextLine> lines(const UiRect& rect, std::string_view text, const TextStyle& style) {
    // 0 stands for no wrapping, so a wrapping style in an empty or inverted rect passes 1 instead.
    float wrapWidth = style.wrap ? std::max(rect.max.x - rect.min.x, 1.0f) : 0.0f;
    return layoutText(font(style), style.size, text, wrapWidth);
  }
};

std::vector<std::string> UiPainter::defaultFontFolders() {
  return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
          "/usr/local/share/fonts"};
}

UiPainter::UiPainter(const std::vector<std::string>& fontFolders) : impl_(std::make_unique<Impl>(fontFolders)) {}

UiPainter::~UiPainter() = default;

const std::string& UiPainter::fontWarning() const { return impl_->fonts.warning(); }

void UiPainter::beginFrame(glm::vec2 windowSize, glm::vec2 pixelScale, float frameSeconds) {
  ImGui::SetCurrentContext(impl_->context);
  impl_->pixelScale = pixelScale;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = im(glm::max(windowSize, glm::vec2(1.0f)));
  io.DisplayFramebufferScale = im(pixelScale);
  // ImGui asserts that time moves on between frames, so a frame time of zero is raised to a tenth
  // of a millisecond.
  io.DeltaTime = std::max(frameSeconds, 1e-4f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
}

void UiPainter::endFrame() {
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  impl_->lastCommands = 0;
  // Sums over all draw lists, so the commands of ImGui's own windows count too.
  for (int i = 0; i < data->CmdListsCount; ++i) impl_->lastCommands += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

int UiPainter::drawCommands() const { return impl_->lastCommands; }

void UiPainter::fillRect(const UiRect& rect, const glm::vec4& colour, float rounding) {
  impl_->list().AddRectFilled(im(rect.min), im(rect.max), im(colour), rounding);
}

void UiPainter::image(const UiRect& rect, TextureId texture, const glm::vec4& tint, const glm::vec4& uv,
                      float rounding) {
  // ImGui's v runs down the picture, ours up: the rect's top-left corner
  // takes (u0, v1).
  ImVec2 uvTopLeft{uv.x, uv.w}, uvBottomRight{uv.z, uv.y};
  if (rounding > 0.0f)
    impl_->list().AddImageRounded(imTexture(texture), im(rect.min), im(rect.max), uvTopLeft, uvBottomRight, im(tint),
                                  rounding);
  else impl_->list().AddImage(imTexture(texture), im(rect.min), im(rect.max), uvTopLeft, uvBottomRight, im(tint));
}

void UiPainter::circle(glm::vec2 centre, float radius, const glm::vec4& colour, float thickness) {
  // Zero segments let ImGui choose the number from the radius.
  if (thickness > 0.0f) impl_->list().AddCircle(im(centre), radius, im(colour), 0, thickness);
  else impl_->list().AddCircleFilled(im(centre), radius, im(colour));
}

void UiPainter::line(glm::vec2 from, glm::vec2 to, const glm::vec4& colour, float thickness) {
  impl_->list().AddLine(im(from), im(to), im(colour), thickness);
}

void UiPainter::text(const UiRect& rect, std::string_view text, const TextStyle& style, size_t shown) {
  ImFont& font = impl_->font(style);
  std::vector<TextLine> lines = impl_->lines(rect, text, style);
  glm::vec2 size = rect.max - rect.min;
  // The whole text is laid out first and cut afterwards, so words keep their places while `shown`
  // grows. The cut compares pointers, which needs each line to be a view into `text` itself, not
  // into a copy.
  const char* end = text.data() + std::min(shown, text.size());
  // Two lines of size 24 in a rect 100 high, set to Middle, start (100 - 48) * 0.5 = 26 below its
  // top. Text taller than the rect gives a negative offset and sticks out at both ends.
  float y = rect.min.y + (size.y - style.size * float(lines.size())) * before(style.vertical);
  for (const TextLine& line : lines) {
    float x = rect.min.x + (size.x - line.width) * before(style.horizontal);
    const char* lineEnd = std::min(line.text.data() + line.text.size(), end);
    // Empty lines and lines wholly past the cut draw nothing.
    if (lineEnd > line.text.data())
      impl_->list().AddText(&font, style.size, {std::floor(x), std::floor(y)}, im(style.colour), line.text.data(),
                            lineEnd);
    y += style.size;
  }
}

// Only the rect's width matters, and only for a wrapping style; the result may be taller than the
// rect.
glm::vec2 UiPainter::measureText(const UiRect& rect, std::string_view text, const TextStyle& style) {
  std::vector<TextLine> lines = impl_->lines(rect, text, style);
  float width = 0.0f;
  for (const TextLine& line : lines) width = std::max(width, line.width);
  return {width, style.size * float(lines.size())};
}

}  // namespace engine
