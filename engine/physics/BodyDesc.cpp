/*
 * Checks a body description before a body is made from it and throws std::invalid_argument at the
 * first fault. checkBodyDesc() starts with checkShapes(), which picks the checkGeometry() overload
 * for each shape's kind and then applies the rules that tie shapes to the body, and goes on to
 * pose, scale, layer and mass. Nothing is changed or repaired, so a description that passes is
 * used as given.
 */
#include "engine/physics/BodyDesc.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(glm::vec3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

[[noreturn]] void fail(const std::string& message) { throw std::invalid_argument(message); }

void checkPoints(const std::vector<glm::vec3>& points, const std::string& where) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!finite(points[i])) fail(fmt::format("{}: point {} is not finite", where, i));
  }
}

void checkGeometry(const BoxShape& box, const std::string& where) {
  // The finite test is needed beside the comparisons, because NaN < 0 is false and would pass.
  // Zero is allowed, so a box may be flat.
  if (!finite(box.halfExtents) || box.halfExtents.x < 0 || box.halfExtents.y < 0 || box.halfExtents.z < 0) {
    fail(fmt::format("{} (box): half extents must be finite and not negative, got {}", where, text(box.halfExtents)));
  }
}

void checkGeometry(const SphereShape& sphere, const std::string& where) {
  if (!std::isfinite(sphere.radius) || sphere.radius < 0) {
    fail(fmt::format("{} (sphere): radius must be finite and not negative, got {}", where, sphere.radius));
  }
}

void checkGeometry(const CapsuleShape& capsule, const std::string& where) {
  if (!std::isfinite(capsule.radius) || capsule.radius < 0 || !std::isfinite(capsule.height) || capsule.height < 0) {
    fail(
        fmt::format("{} (capsule): radius and height must be finite and not negative, "
                    "got radius {} height {}",
                    where, capsule.radius, capsule.height));
  }
}

void checkGeometry(const MeshShape& mesh, const std::string& where) {
  // Must come before the test for whole triangles, since 0 % 3 is 0 and an empty index list would
  // pass it. When both lists are empty the message names the vertices.
  if (mesh.vertices.empty() || mesh.indices.empty()) {
    fail(fmt::format("{} (mesh): the mesh has no {}", where, mesh.vertices.empty() ? "vertices" : "triangles"));
  }
  if (mesh.indices.size() % 3 != 0) {
    fail(fmt::format("{} (mesh): {} indices is not a whole number of triangles", where, mesh.indices.size()));
  }
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    if (mesh.indices[i] >= mesh.vertices.size()) {
      fail(fmt::format("{} (mesh): index {} is {}, but there are only {} vertices", where, i, mesh.indices[i],
                       mesh.vertices.size()));
    }
  }
  checkPoints(mesh.vertices, where + " (mesh)");
}

void checkGeometry(const ConvexHullShape& hull, const std::string& where) {
  // Only the count is checked: three points on one line or all in one place pass.
  if (hull.points.size() < 3) {
    fail(fmt::format("{} (convex hull): needs at least 3 points, got {}", where, hull.points.size()));
  }
  checkPoints(hull.points, where + " (convex hull)");
}

}  // namespace

void checkShapes(const std::vector<Shape>& shapes, BodyKind kind) {
  if (shapes.empty()) fail("body: has no shapes");
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Shape& shape = shapes[i];
    const std::string where = fmt::format("body shape {}", i);
    // A geometry kind added to the variant needs its own checkGeometry() overload, or this call
    // does not compile.
    std::visit([&](const auto& geometry) { checkGeometry(geometry, where); }, shape.geometry);
    if (!finite(shape.center)) fail(fmt::format("{}: centre is not finite", where));
    const bool mesh = std::holds_alternative<MeshShape>(shape.geometry);
    // The rule holds whichever place the mesh has in the list: a box followed by a mesh fails at
    // shape 1.
    if (mesh && shapes.size() > 1) {
      fail(fmt::format("{} (mesh): a triangle mesh must be the body's only shape", where));
    }
    if (mesh && kind == BodyKind::Dynamic) {
      fail(
          fmt::format("{} (mesh): a dynamic body cannot take a triangle mesh; use a convex "
                      "hull",
                      where));
    }
  }
}

void checkBodyDesc(const BodyDesc& desc) {
  checkShapes(desc.shapes, desc.kind);
  if (!finite(desc.position)) fail(fmt::format("body: position {} is not finite", text(desc.position)));
  const glm::quat& q = desc.rotation;
  // The length needs only to be clear of zero, so a quaternion that is not normalised passes. The
  // finite tests are needed as well, since a NaN length would not compare below the limit.
  if (!std::isfinite(q.w) || !finite({q.x, q.y, q.z}) || glm::length(q) < 1e-6f) {
    fail("body: rotation is not a finite, non-zero quaternion");
  }
  if (!finite(desc.scale)) fail(fmt::format("body: scale {} is not finite", text(desc.scale)));
  if (desc.layer < 0 || desc.layer > 31) {
    fail(fmt::format("body: layer must lie in 0..31, got {}", desc.layer));
  }
  // Mass is looked at for dynamic bodies only; a static or kinematic one may carry 0 or a negative
  // value.
  if (desc.kind == BodyKind::Dynamic && !(std::isfinite(desc.mass) && desc.mass > 0)) {
    fail(fmt::format("body: a dynamic body needs a positive mass, got {}", desc.mass));
  }
}

}  // namespace engine
