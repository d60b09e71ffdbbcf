/*
 * Checks halved, which makes the next smaller mipmap level, first against texels worked out by
 * hand and then by applying it repeatedly until a single texel is left.
 */
#include "engine/render/Mipmaps.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Texel i goes to column i % width and row i / width, so the list must hold at least width *
// height entries.
Bitmap filled(int width, int height, const std::vector<glm::u8vec4>& texels) {
  Bitmap b{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int i = 0; i < width * height; ++i) b.setPixel(i % width, i / width, texels[std::size_t(i)]);
  return b;
}

// Each case: the level, and the texels of the one below it, row by row.
TEST(Mipmaps, EachTexelIsThePictureSampledAtItsCentre) {
  using C = glm::u8vec4;
  struct Case {
    const char* what;
    Bitmap from;
    int width, height;
    std::vector<C> want;
  };
  // In the first case the left texel averages 0, 255, 255 and 0 to 127.5, which rounds up to 128.
  // In the 3-wide case the new centre falls on the middle texel, so the result is 90, where an
  // average of all three would give 115.
  const Case cases[] = {
      {"an even size averages the 2x2 under each texel",
       filled(4, 2,
              {{0, 0, 0, 0},
               {255, 255, 255, 255},
               {10, 20, 30, 40},
               {10, 20, 30, 40},
               {255, 255, 255, 255},
               {0, 0, 0, 0},
               {30, 40, 50, 60},
               {30, 40, 50, 60}}),
       2,
       1,
       {{128, 128, 128, 128}, {20, 30, 40, 50}}},
      {"an odd size samples the middle texel",
       filled(3, 1, {{0, 0, 0, 255}, {90, 90, 90, 255}, {255, 255, 255, 255}}),
       1,
       1,
       {{90, 90, 90, 255}}},
      {"a texel one wide keeps its width",
       filled(1, 2, {{100, 0, 0, 255}, {0, 100, 0, 255}}),
       1,
       1,
       {{50, 50, 0, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap half = halved(c.from);
    // The sizes must match before the loop below reads pixels by them.
    ASSERT_EQ(half.width, c.width);
    ASSERT_EQ(half.height, c.height);
    for (int i = 0; i < c.width * c.height; ++i)
      EXPECT_EQ(half.pixel(i % c.width, i / c.width), c.want[std::size_t(i)]) << "texel " << i;
  }
}

TEST(Mipmaps, A64By48ChainEndsAtOneTexelInSixSteps) {
  Bitmap level{64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 7)};
  std::vector<glm::ivec2> sizes;
  // Each side halves rounding down but stays at least 1: 4x3 becomes 2x1, then 1x1.
  while (level.width > 1 || level.height > 1) {
    level = halved(level);
    sizes.emplace_back(level.width, level.height);
  }
  const std::vector<glm::ivec2> want{{32, 24}, {16, 12}, {8, 6}, {4, 3}, {2, 1}, {1, 1}};
  EXPECT_EQ(sizes, want);
  EXPECT_EQ(level.pixel(0, 0), glm::u8vec4(7)) << "a flat picture stays flat all the way down";
}

}  // namespace
}  // namespace engine
