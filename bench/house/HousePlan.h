#pragma once
#include <array>
#include <vector>

#include "bench/house/HouseStream.h"

namespace bench {

// A footprint on the floor, x and z in metres.
struct FloorRect {
  double x0, x1, z0, z1;
};

// A furniture box: centre on the floor, sizes along its own axes and its
// turn about +y in radians (its own x axis points along (cos, 0, -sin)).
struct FurnitureBox {
  double cx, cz, sx, sy, sz, yaw;
  // Radius of the bounding circle on the floor.
  double radius() const;
};

// The fixed part of the house: a 30 x 30 m floor cut into 3 x 2 rooms by
// 0.2 m walls, 3 m high, with 12 doorways of 1.2 m.
struct HousePlan {
  static constexpr double kHalfSize = 15;
  static constexpr double kFloorThickness = 0.2;
  static constexpr double kWallHeight = 3;
  static constexpr int kFurnitureCount = 40;
  // Furniture keeps one door width from walls, doors and other boxes.
  static constexpr double kClearance = 1.2;

  static const std::array<FloorRect, 21>& walls();
  static const std::array<FloorRect, 12>& doors();
};

struct Furniture {
  std::vector<FurnitureBox> boxes;
  int candidates = 0;
};

// Horizontal distance from (x, z) to the rectangle; 0 inside it.
double distanceToRect(double x, double z, const FloorRect& r);
// Draws candidates (six draws each) until 40 boxes are kept.
Furniture placeFurniture(HouseStream& stream);

}  // namespace bench
