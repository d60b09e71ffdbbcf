#pragma once
#include <cstdint>

namespace bench {

// The workload's one random stream: a linear congruential generator that
// every engine under comparison replays draw for draw.
class HouseStream {
 public:
  static constexpr std::uint32_t kModulus = 1u << 31;

  // The next draw, in [0, 1).
  double next();
  // A point of the floor square: x = -15 + 30 u, then z = -15 + 30 u.
  void floorPoint(double& x, double& z);

  std::uint32_t state() const { return state_; }
  long draws() const { return draws_; }

 private:
  std::uint32_t state_ = 1;
  long draws_ = 0;
};

}  // namespace bench
