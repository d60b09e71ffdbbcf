/*
 * Advances a single state, so each value depends on how many draws came before it.
 */
#include "bench/house/HouseStream.h"

namespace bench {

double HouseStream::next() {
  // The ull constants keep the product in 64 bits. State 1 becomes 1103527590, a draw of about
  // 0.514.
  state_ = static_cast<std::uint32_t>((1103515245ull * state_ + 12345ull) % kModulus);
  ++draws_;
  return static_cast<double>(state_) / kModulus;
}

void HouseStream::floorPoint(double& x, double& z) {
  x = -15 + 30 * next();
  z = -15 + 30 * next();
}

}  // namespace bench
