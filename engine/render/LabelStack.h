#pragma once
// Private to engine-render: debug labels placed so that none covers another.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UiPainter.h"

namespace engine {

// A label to place: the screen point it stands on (its bottom centre) and
// the size of its text.
struct LabelBox {
  glm::vec2 anchor{0.0f};
  glm::vec2 size{0.0f};
};

// Screen rectangles for `labels`, in their order: each stands centred on
// its anchor unless it would cover a label lower on the screen, in which
// case it is lifted just above that one; labels that do not touch stay
// where they stand.
std::vector<UiRect> stackLabels(const std::vector<LabelBox>& labels, float gap = 2.0f);

}  // namespace engine
