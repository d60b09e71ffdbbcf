/*
 * Decodes an image to four channels per pixel and throws the pixels away, since only success or
 * failure matters.
 */
#include "engine/content/ImageFile.h"

#include <stb_image.h>

#include "engine/core/ContentError.h"

namespace engine {

void checkImage(const std::filesystem::path& file, const std::string& rel) {
  int width = 0, height = 0, channels = 0;
  stbi_set_flip_vertically_on_load_thread(0);
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    // stb_image may give no reason, and a null pointer must not reach std::string.
    const char* reason = stbi_failure_reason();
    throw ContentError(rel + ": not an image the game can show (" + (reason ? reason : "cannot be read") + ")");
  }
  stbi_image_free(pixels);
}

}  // namespace engine
