#pragma once
#include "engine/render/Bitmap.h"

namespace engine {

// The next smaller level of a texture's mipmap chain: half the width and
// height (at least 1), each texel the picture sampled bilinearly at its
// centre, clamped at the edges; for an even size that is the mean of the
// 2x2 texels under it. This is what a driver's own mipmap generation
// gives, made on the CPU because a software rasteriser builds a shader
// for it on first use, which costs a cold start more than the work.
Bitmap halved(const Bitmap& image);

}  // namespace engine
