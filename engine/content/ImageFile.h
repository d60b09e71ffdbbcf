#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Decodes an image file whole with the decoder the renderer uses, and
// throws ContentError naming `rel` when the renderer could not use it: a
// file cut short, a garbage body, dimensions past what it can hold, or a
// file that is no image at all.
void checkImage(const std::filesystem::path& file, const std::string& rel);

}  // namespace engine
