/*
 * Sorts triangles into a binary tree of bounding boxes and answers ray queries by skipping the
 * boxes a ray misses. The constructor builds the whole tree once; blocked and nearest then share
 * walk and differ in the visitor they hand it. Building reorders the triangles so that each leaf
 * owns an unbroken run of them.
 */
#include "engine/render/RayTree.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr std::uint32_t kLeafSize = 4;

glm::vec3 centre(const RayTree::Triangle& t) { return (t.a + t.b + t.c) / 3.0f; }

// Möller–Trumbore; the distance along the ray, or a negative number.
float meet(const RayTree::Triangle& t, glm::vec3 origin, glm::vec3 direction, bool& back) {
  const glm::vec3 e1 = t.b - t.a, e2 = t.c - t.a;
  const glm::vec3 p = glm::cross(direction, e2);
  const float det = glm::dot(e1, p);
  if (std::abs(det) < 1e-12f) return -1;
  const float inv = 1.0f / det;
  const glm::vec3 s = origin - t.a;
  const float u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return -1;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(direction, q) * inv;
  if (v < 0 || u + v > 1) return -1;
  // det has the opposite sign to dot(direction, cross(e1, e2)), so it is negative when the ray
  // runs the way the triangle faces.
  back = det < 0;
  return glm::dot(e2, q) * inv;
}

// Whether the ray enters the box closer than `reach`.
bool enters(glm::vec3 low, glm::vec3 high, glm::vec3 origin, glm::vec3 inverse, float reach) {
  const glm::vec3 t0 = (low - origin) * inverse, t1 = (high - origin) * inverse;
  const glm::vec3 near = glm::min(t0, t1), far = glm::max(t0, t1);
  // The 0 drops boxes behind the origin and admits one that contains it. A box from 2 to 4 along
  // the ray with a reach of 1.5 gives enter 2 and leave 1.5, so it is skipped.
  const float enter = std::max({near.x, near.y, near.z, 0.0f});
  const float leave = std::min({far.x, far.y, far.z, reach});
  return enter <= leave;
}

}  // namespace

RayTree::RayTree(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
  if (triangles_.empty()) return;
  nodes_.reserve(2 * triangles_.size() / kLeafSize + 2);
  nodes_.push_back({});
  build(0, 0, std::uint32_t(triangles_.size()));
}

void RayTree::build(std::uint32_t at, std::uint32_t first, std::uint32_t count) {
  glm::vec3 low(INFINITY), high(-INFINITY), centreLow(INFINITY), centreHigh(-INFINITY);
  for (std::uint32_t i = first; i < first + count; ++i) {
    for (glm::vec3 p : {triangles_[i].a, triangles_[i].b, triangles_[i].c}) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    centreLow = glm::min(centreLow, centre(triangles_[i]));
    centreHigh = glm::max(centreHigh, centre(triangles_[i]));
  }
  nodes_[at].low = low;
  nodes_[at].high = high;
  if (count <= kLeafSize) {
    nodes_[at].first = first;
    nodes_[at].count = count;
    return;
  }
  // Halved by count along the longest side of the centres' box.
  const glm::vec3 extent = centreHigh - centreLow;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
  // Splitting by count leaves neither side empty even when all centres coincide: 5 triangles
  // become 2 and 3.
  const std::uint32_t half = count / 2;
  auto begin = triangles_.begin() + first;
  std::nth_element(begin, begin + half, begin + count,
                   [axis](const Triangle& l, const Triangle& r) { return centre(l)[axis] < centre(r)[axis]; });
  const std::uint32_t children = std::uint32_t(nodes_.size());
  nodes_[at].first = children;
  nodes_[at].count = 0;
  // Both children are added before either is built, so that they sit side by side as walk expects.
  // push_back may move the nodes, hence the access by index instead of a held reference.
  nodes_.push_back({});
  nodes_.push_back({});
  build(children, first, half);
  build(children + 1, first + half, count - half);
}

// Calls visit(triangle, distance, back) for every triangle the ray meets
// closer than `reach`, which visit may shorten; visit returns true to stop.
template <class Visit> void RayTree::walk(glm::vec3 origin, glm::vec3 direction, float& reach, Visit&& visit) const {
  if (nodes_.empty()) return;
  const glm::vec3 inverse = 1.0f / direction;
  // An inner node is popped and pushes two, so the stack grows by one per level; halving a 32-bit
  // count keeps that well under 64.
  std::uint32_t stack[64];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes_[stack[--depth]];
    if (!enters(node.low, node.high, origin, inverse, reach)) continue;
    if (node.count == 0) {
      stack[depth++] = node.first;
      stack[depth++] = node.first + 1;
      continue;
    }
    for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
      bool back = false;
      const float d = meet(triangles_[i], origin, direction, back);
      if (d > 0 && d < reach && visit(triangles_[i], d, back)) return;
    }
  }
}

bool RayTree::blocked(glm::vec3 origin, glm::vec3 direction, float reach, int passGroup) const {
  bool hit = false;
  walk(origin, direction, reach, [&](const Triangle& t, float, bool) {
    // Triangles of group -1 belong to no group, so a passGroup of -1 lets the ray through nothing.
    if (t.group == passGroup && passGroup != -1) return false;
    hit = true;
    return true;
  });
  return hit;
}

std::optional<RayTree::Hit> RayTree::nearest(glm::vec3 origin, glm::vec3 direction, float reach) const {
  std::optional<Hit> best;
  walk(origin, direction, reach, [&](const Triangle&, float d, bool back) {
    best = Hit{d, back};
    // walk holds this same variable by reference, so boxes and triangles beyond the best hit are
    // skipped from here on.
    reach = d;
    return false;
  });
  return best;
}

}  // namespace engine
