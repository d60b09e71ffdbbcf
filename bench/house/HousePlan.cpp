/*
 * Holds the wall and door rectangles of the house and places furniture among them by drawing and
 * rejecting. placeFurniture takes a candidate from the stream, tests its bounding circle against
 * the walls, the doors and the boxes kept so far, and repeats until the quota is met. Rejected
 * candidates use up draws too, so any change to a test or a size also shifts what later users of
 * the same stream get.
 */
#include "bench/house/HousePlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bench {

double FurnitureBox::radius() const { return std::sqrt(sx * sx + sz * sz) / 2; }

const std::array<FloorRect, 21>& HousePlan::walls() {
  // The outer walls, then the inner walls at x = -5, x = 5 and z = 0 with
  // the doorways left out of them.
  static const std::array<FloorRect, 21> walls{{
      {-15, 15, -15, -14.8},      {-15, 15, 14.8, 15},       {-15, -14.8, -14.8, 14.8}, {14.8, 15, -14.8, 14.8},
      {-5.1, -4.9, -14.8, -11.6}, {-5.1, -4.9, -10.4, -4.6}, {-5.1, -4.9, -3.4, 3.4},   {-5.1, -4.9, 4.6, 10.4},
      {-5.1, -4.9, 11.6, 14.8},   {4.9, 5.1, -14.8, -12.6},  {4.9, 5.1, -11.4, -6.6},   {4.9, 5.1, -5.4, 2.4},
      {4.9, 5.1, 3.6, 8.4},       {4.9, 5.1, 9.6, 14.8},     {-14.8, -10.6, -0.1, 0.1}, {-9.4, -5.1, -0.1, 0.1},
      {-4.9, -3.6, -0.1, 0.1},    {-2.4, -0.6, -0.1, 0.1},   {0.6, 4.9, -0.1, 0.1},     {5.1, 9.4, -0.1, 0.1},
      {10.6, 14.8, -0.1, 0.1},
  }};
  return walls;
}

const std::array<FloorRect, 12>& HousePlan::doors() {
  static const std::array<FloorRect, 12> doors{{
      {-5.1, -4.9, -11.6, -10.4},
      {-5.1, -4.9, -4.6, -3.4},
      {-5.1, -4.9, 3.4, 4.6},
      {-5.1, -4.9, 10.4, 11.6},
      {4.9, 5.1, -12.6, -11.4},
      {4.9, 5.1, -6.6, -5.4},
      {4.9, 5.1, 2.4, 3.6},
      {4.9, 5.1, 8.4, 9.6},
      {-10.6, -9.4, -0.1, 0.1},
      {-3.6, -2.4, -0.1, 0.1},
      {-0.6, 0.6, -0.1, 0.1},
      {9.4, 10.6, -0.1, 0.1},
  }};
  return doors;
}

double distanceToRect(double x, double z, const FloorRect& r) {
  // With x0 <= x1 at most one difference is positive, and between the edges 0.0 wins. For x = 6
  // and a wall from 4.9 to 5.1, dx is 0.9.
  const double dx = std::max({r.x0 - x, 0.0, x - r.x1});
  const double dz = std::max({r.z0 - z, 0.0, z - r.z1});
  return std::hypot(dx, dz);
}

namespace {

bool clearOfHouse(const FurnitureBox& b) {
  // The circle covers the box at any yaw, so the turn needs no test. A 0.4 by 0.4 box has radius
  // 0.28 and needs its centre about 1.48 from each rectangle.
  const double reach = b.radius() + HousePlan::kClearance;
  auto near = [&](const FloorRect& r) { return distanceToRect(b.cx, b.cz, r) < reach; };
  return std::none_of(HousePlan::walls().begin(), HousePlan::walls().end(), near) &&
         std::none_of(HousePlan::doors().begin(), HousePlan::doors().end(), near);
}

bool clearOfOthers(const FurnitureBox& b, const std::vector<FurnitureBox>& kept) {
  return std::none_of(kept.begin(), kept.end(), [&](const FurnitureBox& o) {
    return std::hypot(b.cx - o.cx, b.cz - o.cz) < b.radius() + o.radius() + HousePlan::kClearance;
  });
}

FurnitureBox drawCandidate(HouseStream& s) {
  FurnitureBox b{};
  s.floorPoint(b.cx, b.cz);
  // The order of these draws is part of the layout: swapping two lines gives another house from
  // the same stream. Sizes run from 0.4 to 1.5 across and 0.6 to 1.5 high.
  b.sx = 0.4 + 1.1 * s.next();
  b.sy = 0.6 + 0.9 * s.next();
  b.sz = 0.4 + 1.1 * s.next();
  // Half a turn is enough, as a box turned by pi covers the same space.
  b.yaw = std::numbers::pi * s.next();
  return b;
}

}  // namespace

Furniture placeFurniture(HouseStream& stream) {
  Furniture f;
  while (static_cast<int>(f.boxes.size()) < HousePlan::kFurnitureCount) {
    const FurnitureBox b = drawCandidate(stream);
    ++f.candidates;
    if (clearOfHouse(b) && clearOfOthers(b, f.boxes)) f.boxes.push_back(b);
  }
  return f;
}

}  // namespace bench
