#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The run's seeded random numbers; the same seed gives the same run.
class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // Uniform in [min, max].
  float range(float min, float max) { return min + (max - min) * static_cast<float>(gen_() % 16777217u) / 16777216.0f; }
  // Uniform in [min, max) for integers; min when the range is empty.
  int range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(gen_() % static_cast<uint32_t>(maxExclusive - min));
  }
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
