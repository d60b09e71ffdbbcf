// Debug labels of things standing close together are stacked, not drawn
// over each other.
#include <gtest/gtest.h>

#include "engine/render/LabelStack.h"

using engine::LabelBox;
using engine::stackLabels;
using engine::UiRect;

namespace {

// The comparisons are strict, so boxes that merely share an edge do not overlap and labels may be
// stacked without a gap.
bool overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(LabelStack, LabelsThatWouldOverlapAreLiftedAndTheOthersStay) {
  struct Case {
    const char* what;
    // Each label is an anchor, the middle of its bottom edge, and a size. {300, 300} with {120,
    // 20} rests at x 240 to 360 and y 280 to 300; a lift makes y smaller.
    std::vector<LabelBox> labels;
  };
  // In the last case, moving the second label just clear of the first puts it at y 260 to 280,
  // across the third's resting place of 262 to 282.
  const std::vector<Case> cases = {
      {"apart", {{{100, 300}, {80, 20}}, {{400, 300}, {80, 20}}}},
      {"on one spot", {{{300, 300}, {120, 20}}, {{300, 300}, {120, 20}}, {{300, 300}, {120, 20}}}},
      {"side by side, half over", {{{300, 300}, {120, 20}}, {{350, 295}, {120, 20}}, {{250, 310}, {120, 20}}}},
      {"a lift onto a third", {{{300, 300}, {100, 20}}, {{300, 305}, {100, 20}}, {{300, 282}, {100, 20}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<UiRect> r = stackLabels(c.labels);
    ASSERT_EQ(r.size(), c.labels.size());
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_FLOAT_EQ(r[i].max.x - r[i].min.x, c.labels[i].size.x);
      EXPECT_FLOAT_EQ(r[i].max.y - r[i].min.y, c.labels[i].size.y);
      EXPECT_FLOAT_EQ((r[i].min.x + r[i].max.x) * 0.5f, c.labels[i].anchor.x) << "only lifted, never shifted";
      EXPECT_LE(r[i].max.y, c.labels[i].anchor.y) << "never pushed below its anchor";
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(r[i], r[j])) << i << " over " << j;
    }
  }
  // Labels apart stand right on their anchors.
  std::vector<UiRect> apart = stackLabels(cases[0].labels);
  // The checks above would also pass for a label lifted needlessly, so the exact height is tested
  // here.
  EXPECT_FLOAT_EQ(apart[0].max.y, 300);
  EXPECT_FLOAT_EQ(apart[1].max.y, 300);
}

}  // namespace
