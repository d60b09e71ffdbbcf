/*
 * Cuts text at newlines, then wraps each paragraph with ImGui's word wrap and measures each piece.
 * The lines are views into the caller's text, not copies, so that text must outlive them.
 */
#include "engine/render/gl/TextLayout.h"

#include <cfloat>

#include <imgui_internal.h>

namespace engine {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Length of the UTF-8 character starting at s.
std::size_t charLength(const char* s, const char* end) {
  unsigned int codepoint = 0;
  int length = ImTextCharFromUtf8(&codepoint, s, end);
  return length > 0 ? std::size_t(length) : 1;
}

void wrapParagraph(const ImFont& font, float size, std::string_view paragraph, float wrapWidth,
                   std::vector<TextLine>& lines) {
  const char* s = paragraph.data();
  const char* end = s + paragraph.size();
  // The body runs once even for an empty paragraph, so "a\n\nb" gives three lines, the middle one
  // of width 0.
  do {
    const char* lineEnd = end;
    if (wrapWidth > 0) {
      // The scale is the wanted size over the font's own: 26 over 13 gives 2.
      lineEnd = font.CalcWordWrapPositionA(size / font.FontSize, s, end, wrapWidth);
      if (lineEnd == s) lineEnd = s + charLength(s, end);  // always move on
    }
    std::string_view line = trimEnd({s, std::size_t(lineEnd - s)});
    float width = font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
    lines.push_back({line, width});
    s = lineEnd;
    while (s < end && isBlank(*s)) ++s;
  } while (s < end);
}

}  // namespace

std::vector<TextLine> layoutText(const ImFont& font, float size, std::string_view text, float wrapWidth) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t newline = text.find('\n', start);
    // In the last paragraph newline is npos, and substr cuts the oversized length down to what is
    // left.
    std::string_view paragraph = text.substr(start, newline - start);
    wrapParagraph(font, size, paragraph, wrapWidth, lines);
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

}  // namespace engine
