#pragma once
// Private to engine-render: the UI's fonts in ImGui's atlas.
#include <string>
#include <vector>

#include <imgui.h>

namespace engine {

// DejaVu Sans, regular and bold, rasterized at a few sizes so that text of
// any size is drawn from a glyph image at least as large, not blown up.
class FontSet {
 public:
  // Adds the fonts to the current ImGui context's atlas.
  explicit FontSet(const std::vector<std::string>& folders);

  // The font to draw `pixels`-high text with.
  ImFont* pick(bool bold, float pixels) const;
  const std::string& warning() const { return warning_; }

 private:
  // Ordered by size, smallest first.
  std::vector<ImFont*> regular_, bold_;
  std::string warning_;
};

}  // namespace engine
