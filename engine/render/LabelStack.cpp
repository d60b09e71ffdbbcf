#include "engine/render/LabelStack.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

bool overlaps(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

std::vector<UiRect> stackLabels(const std::vector<LabelBox>& labels, float gap) {
  std::vector<UiRect> out(labels.size());
  std::vector<size_t> order(labels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The lowest on the screen keep their place; the ones above make room.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return labels[a].anchor.y > labels[b].anchor.y; });
  std::vector<size_t> placed;
  for (size_t i : order) {
    const LabelBox& l = labels[i];
    UiRect r{{l.anchor.x - l.size.x * 0.5f, l.anchor.y - l.size.y}, {l.anchor.x + l.size.x * 0.5f, l.anchor.y}};
    // Each lift may meet another placed label; every lift is upwards, past
    // one label, so this ends after at most one pass per placed label.
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t j : placed) {
        if (!overlaps(r, out[j])) continue;
        float lift = r.max.y - (out[j].min.y - gap);
        r.min.y -= lift;
        r.max.y -= lift;
        moved = true;
      }
    }
    out[i] = r;
    placed.push_back(i);
  }
  return out;
}

}  // namespace engine
