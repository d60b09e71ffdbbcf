#pragma once
// Private to engine-render: the UI's fonts in ImGui's atlas.
#include <deque>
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
  // The fonts of the file `path`, or ImGui's own when it is "" or unusable.
  std::vector<ImFont*> addFamily(const std::string& path);

  // Ordered by size, smallest first.
  std::vector<ImFont*> regular_, bold_;
  // The font files' bytes, which the atlas reads but does not own.
  std::deque<std::string> files_;     // a deque: adding one moves no other
  std::vector<std::string> refused_;  // one "why" per font file not used
  std::string warning_;
};

}  // namespace engine
