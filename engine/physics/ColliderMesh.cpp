/*
 * Supplies collision geometry by mesh name, either from a fixed set built in code or from a JSON
 * file of positions and indices. A result holds a ready-made solid or a triangle list, and `shape`
 * picks between them on request. File data is checked while it is read, and the first fault found
 * there ends the load with a ContentError that names the file and the place in it.
 */
#include "engine/physics/ColliderMesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/ContentError.h"

namespace engine {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
  throw ContentError(file + " " + where + ": " + what);
}

// The renderer's cylinder: diameter 1, height 2, as a hull of its rims.
Shape cylinder() {
  // 64 points, a lower and an upper one at each of 32 steps round the circle; i = 8 is a quarter
  // turn, with x about 0 and z = 0.5.
  ConvexHullShape hull;
  constexpr int kSegments = 32;
  for (int i = 0; i < kSegments; ++i) {
    const float angle = glm::two_pi<float>() * float(i) / kSegments;
    for (float y : {-1.0f, 1.0f}) hull.points.push_back({0.5f * std::cos(angle), y, 0.5f * std::sin(angle)});
  }
  return Shape{hull};
}

// The renderer's plane: 1 x 1 on the xz plane, facing +y.
MeshShape plane() {
  // Winding sets the facing: for 0, 2, 1 the edges (1, 0, 1) and (1, 0, 0) have the cross product
  // (0, 1, 0), which is +y.
  return MeshShape{{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, 2, 1, 0, 3, 2}};
}

glm::vec3 readPoint(const json& p, const std::string& file, std::size_t i) {
  const std::string where = "/positions/" + std::to_string(i);
  if (!p.is_array() || p.size() != 3) fail(file, where, "wants a list of 3 numbers");
  for (const json& c : p) {
    if (!c.is_number()) fail(file, where, "wants a list of 3 numbers");
  }
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

MeshShape readMesh(const json& j, const std::string& file) {
  if (!j.is_object() || !j.contains("positions") || !j["positions"].is_array())
    fail(file, "/positions", "wants a list of points");
  if (!j.contains("indices") || !j["indices"].is_array()) fail(file, "/indices", "wants a list of indices");
  MeshShape mesh;
  const json& positions = j["positions"];
  for (std::size_t i = 0; i < positions.size(); ++i) mesh.vertices.push_back(readPoint(positions[i], file, i));
  const json& indices = j["indices"];
  if (indices.empty() || indices.size() % 3 != 0)
    fail(file, "/indices", "wants three indices per triangle, got " + std::to_string(indices.size()));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const json& index = indices[i];
    // The type is tested first, so -1 or 1.5 is refused rather than converted. With no positions
    // every index fails, as none is below 0.
    if (!index.is_number_unsigned() || index.get<std::size_t>() >= mesh.vertices.size())
      fail(file, "/indices/" + std::to_string(i), "wants a vertex index below " + std::to_string(mesh.vertices.size()));
    mesh.indices.push_back(index.get<std::uint32_t>());
  }
  return mesh;
}

}  // namespace

std::shared_ptr<const ColliderMesh> ColliderMesh::load(Content& content, const std::string& mesh) {
  // Built-in names win, so a file called "box" is never reached from here.
  if (auto shape = builtin(mesh)) return shape;
  return fromFile(content, mesh);
}

std::shared_ptr<const ColliderMesh> ColliderMesh::builtin(const std::string& name) {
  // Built on the first call and shared by every later one.
  static const auto meshes = [] {
    std::map<std::string, std::shared_ptr<const ColliderMesh>> all;
    auto add = [&](const char* n, std::optional<Shape> solid, MeshShape triangles = {}) {
      auto m = std::make_shared<ColliderMesh>();
      m->solid_ = std::move(solid);
      m->triangles_ = std::move(triangles);
      all[n] = m;
    };
    add("box", Shape{BoxShape{glm::vec3(0.5f)}});
    add("sphere", Shape{SphereShape{0.5f}});
    add("capsule", Shape{CapsuleShape{0.5f, 2.0f}});
    add("cylinder", cylinder());
    add("plane", std::nullopt, plane());
    return all;
  }();
  auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : it->second;
}

std::shared_ptr<const ColliderMesh> ColliderMesh::fromFile(Content& content, const std::string& file) {
  return content.asset<ColliderMesh>(file, [&](const std::filesystem::path&) {
    auto mesh = std::make_shared<ColliderMesh>();
    mesh->triangles_ = readMesh(content.readJson(file), file);
    return mesh;
  });
}

Shape ColliderMesh::shape(bool convex) const {
  // A solid ignores `convex`, being convex already; for triangles the flag keeps the points and
  // drops the indices.
  if (solid_) return *solid_;
  if (convex) return Shape{ConvexHullShape{triangles_.vertices}};
  return Shape{triangles_};
}

}  // namespace engine
