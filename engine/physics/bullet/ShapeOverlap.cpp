#include "engine/physics/bullet/ShapeOverlap.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {

// A box, or a rounded segment (capsule; a sphere is one of no length).
// Bullet rounds a box's edges and corners by its collision margin: the
// box is its core grown by a sphere of `radius`, the margin.
struct Primitive {
  btTransform pose;
  bool box = false;
  btVector3 halfExtents{0, 0, 0};
  btScalar halfHeight = 0;
  btScalar radius = 0;
};

bool collect(const btCollisionShape* shape, const btTransform& pose, std::vector<Primitive>& out) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto* box = static_cast<const btBoxShape*>(shape);
      Primitive p{pose, true};
      p.halfExtents = box->getHalfExtentsWithoutMargin();
      p.radius = box->getMargin();
      out.push_back(p);
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      // Our capsules stand along y; Bullet's other axes would need their own case.
      if (capsule->getUpAxis() != 1) return false;
      Primitive p{pose};
      p.halfHeight = capsule->getHalfHeight();
      p.radius = capsule->getRadius();
      out.push_back(p);
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      Primitive p{pose};
      p.radius = static_cast<const btSphereShape*>(shape)->getRadius();
      out.push_back(p);
      return true;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        if (!collect(compound->getChildShape(i), pose * compound->getChildTransform(i), out)) return false;
      }
      return true;
    }
    default: return false;
  }
}

// Squared distance from a + t·d to the box [-e, e], for t in [0, 1]. The
// distance is convex and quadratic between the values of t where a
// coordinate crosses a face plane, so the least of each piece's minimum is
// exact.
btScalar segmentBoxDistance2(const btVector3& a, const btVector3& d, const btVector3& e) {
  std::array<btScalar, 8> cuts{};
  int count = 0;
  cuts[count++] = 0;
  cuts[count++] = 1;
  for (int k = 0; k < 3; ++k) {
    if (d[k] == 0) continue;
    for (btScalar face : {-e[k], e[k]}) {
      const btScalar t = (face - a[k]) / d[k];
      if (t > 0 && t < 1) cuts[count++] = t;
    }
  }
  std::sort(cuts.begin(), cuts.begin() + count);
  btScalar best = BT_LARGE_FLOAT;
  for (int i = 0; i + 1 < count; ++i) {
    // On this piece each coordinate lies wholly below, within or above the box.
    const btScalar mid = (cuts[i] + cuts[i + 1]) / 2;
    btScalar qa = 0, qb = 0;
    for (int k = 0; k < 3; ++k) {
      const btScalar x = a[k] + mid * d[k];
      const btScalar face = x > e[k] ? e[k] : x < -e[k] ? -e[k] : x;
      if (face == x) continue;
      qa += d[k] * d[k];
      qb += 2 * d[k] * (a[k] - face);
    }
    btScalar t = qa > 0 ? -qb / (2 * qa) : cuts[i];
    t = std::clamp(t, cuts[i], cuts[i + 1]);
    btScalar d2 = 0;
    for (int k = 0; k < 3; ++k) {
      const btScalar x = a[k] + t * d[k];
      const btScalar outside = std::max({-e[k] - x, x - e[k], btScalar(0)});
      d2 += outside * outside;
    }
    best = std::min(best, d2);
  }
  return best;
}

btScalar segmentSegmentDistance2(const btVector3& p1, const btVector3& d1, const btVector3& p2, const btVector3& d2) {
  const btVector3 r = p1 - p2;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
  if (a <= SIMD_EPSILON) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= SIMD_EPSILON) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// The rounded segment's axis, from one end to the other, in `frame`'s space.
void axisIn(const btTransform& frame, const Primitive& p, btVector3& start, btVector3& span) {
  const btTransform local = frame.inverseTimes(p.pose);
  start = local * btVector3(0, -p.halfHeight, 0);
  span = local * btVector3(0, p.halfHeight, 0) - start;
}

// Two boxes are left to Bullet: the caller falls back for them.
std::optional<bool> overlap(const Primitive& x, const Primitive& y) {
  if (x.box && y.box) return std::nullopt;
  if (x.box || y.box) {
    const Primitive& box = x.box ? x : y;
    const Primitive& round = x.box ? y : x;
    btVector3 start, span;
    axisIn(box.pose, round, start, span);
    const btScalar reach = round.radius + box.radius;
    return segmentBoxDistance2(start, span, box.halfExtents) <= reach * reach;
  }
  btVector3 s1, d1, s2, d2;
  axisIn(btTransform::getIdentity(), x, s1, d1);
  axisIn(btTransform::getIdentity(), y, s2, d2);
  const btScalar reach = x.radius + y.radius;
  return segmentSegmentDistance2(s1, d1, s2, d2) <= reach * reach;
}

}  // namespace

std::optional<bool> exactOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  std::vector<Primitive> first, second;
  if (!collect(a.getCollisionShape(), a.getWorldTransform(), first) ||
      !collect(b.getCollisionShape(), b.getWorldTransform(), second))
    return std::nullopt;
  bool any = false;
  for (const Primitive& x : first) {
    for (const Primitive& y : second) {
      const std::optional<bool> touching = overlap(x, y);
      if (!touching) return std::nullopt;
      any = any || *touching;
    }
  }
  return any;
}

}  // namespace engine
