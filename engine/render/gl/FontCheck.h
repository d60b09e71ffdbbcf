#pragma once
// Private to engine/render: a look at a font file before the atlas gets it.
#include <string>
#include <string_view>

namespace engine {

// Why `bytes` cannot be handed to the font rasterizer, or "" when they can:
// the rasterizer trusts the file's table directory, so a font cut short
// (a half-installed package) would make it read past the end.
std::string fontProblem(std::string_view bytes);

}  // namespace engine
