#include "engine/render/Mipmaps.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where a texel of the smaller level samples the larger one: the lower of
// the two texels it mixes and the weight of the upper one.
struct Tap {
  int low, high;
  float weight;
};

Tap tap(int i, int from, int to) {
  float at = (float(i) + 0.5f) * float(from) / float(to) - 0.5f;
  float low = std::floor(at);
  return {std::clamp(int(low), 0, from - 1), std::clamp(int(low) + 1, 0, from - 1), at - low};
}

}  // namespace

Bitmap halved(const Bitmap& image) {
  Bitmap out{std::max(1, image.width / 2), std::max(1, image.height / 2), {}};
  out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  for (int y = 0; y < out.height; ++y) {
    const Tap v = tap(y, image.height, out.height);
    for (int x = 0; x < out.width; ++x) {
      const Tap u = tap(x, image.width, out.width);
      const glm::vec4 top = glm::mix(glm::vec4(image.pixel(u.low, v.low)), glm::vec4(image.pixel(u.high, v.low)),
                                     u.weight);
      const glm::vec4 bottom = glm::mix(glm::vec4(image.pixel(u.low, v.high)), glm::vec4(image.pixel(u.high, v.high)),
                                        u.weight);
      out.setPixel(x, y, glm::u8vec4(glm::round(glm::mix(top, bottom, v.weight))));
    }
  }
  return out;
}

}  // namespace engine
