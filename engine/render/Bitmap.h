#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// 8-bit RGBA pixels, rows from the top of the picture down.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Pixel at column x, row y counted from the top. No bounds check.
  glm::u8vec4 pixel(int x, int y) const;
  void setPixel(int x, int y, glm::u8vec4 colour);
};

// Reads a PNG (or any format stb_image knows). Throws ContentError naming
// the file and the reason when it cannot.
Bitmap loadBitmap(const std::string& path);

// Writes a PNG. Returns "" or one line naming the file and what went wrong.
std::string savePng(const Bitmap& image, const std::string& path);

}  // namespace engine
