/*
 * Moves pictures between image files and 8-bit RGBA memory through stb. Loading throws on failure,
 * while saving returns a line of text, empty on success. Both set stb's flip state first, so that
 * row 0 is the top of the picture each way.
 */
#include "engine/render/Bitmap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/ContentError.h"

namespace engine {

glm::u8vec4 Bitmap::pixel(int x, int y) const {
  // y is widened before the multiplication so that large images do not overflow int. With width
  // 10, pixel (3, 2) starts at byte (20 + 3) * 4 = 92.
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, glm::u8vec4 colour) {
  std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
  p[3] = colour.a;
}

Bitmap loadBitmap(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  stbi_set_flip_vertically_on_load_thread(0);
  // The final 4 makes stb expand any format to RGBA, which the size of the copy below relies on;
  // channels only receives the file's own count.
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    throw ContentError("image '" + path + "': " + (reason ? reason : "cannot be read"));
  }
  Bitmap image{width, height, {pixels, pixels + std::size_t(width) * height * 4}};
  stbi_image_free(pixels);
  return image;
}

std::string savePng(const Bitmap& image, const std::string& path) {
  // stb is given no buffer length, so a short rgba would be read past its end.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != std::size_t(image.width) * image.height * 4)
    return "png '" + path + "': the image has no pixels or the wrong number of them";
  stbi_flip_vertically_on_write(0);
  // Opened close-on-exec, which stb's own writer does not do, so that a
  // program the game starts never holds the file.
  FILE* out = std::fopen(path.c_str(), "wbe");
  if (!out) return "png '" + path + "': cannot be written: " + std::strerror(errno);
  auto put = [](void* file, void* data, int size) {
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(file));
  };
  bool encoded = stbi_write_png_to_func(put, out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  // The callback cannot report a short write to stb, so the stream's error flag is checked here.
  // Closing flushes the last bytes and can fail too.
  bool written = !std::ferror(out);
  if (std::fclose(out) != 0) written = false;
  if (!encoded || !written) return "png '" + path + "': cannot be written";
  return "";
}

}  // namespace engine
