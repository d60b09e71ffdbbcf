#pragma once
// Private to engine-render: breaking UI text into lines.
#include <string_view>
#include <vector>

#include <imgui.h>

namespace engine {

struct TextLine {
  std::string_view text;
  float width = 0.0f;
};

// Lines of `text` drawn with `font` at `size`: broken at every '\n' and, if
// wrapWidth > 0, between words so each line fits in wrapWidth (a single word
// wider than that gets a line of its own, broken inside only if it must).
std::vector<TextLine> layoutText(const ImFont& font, float size, std::string_view text, float wrapWidth);

}  // namespace engine
