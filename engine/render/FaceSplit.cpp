/*
 * Cuts a mesh into smaller triangles in one walk over its index list. Two consecutive triangles
 * that form a parallelogram are cut together on a grid, and any other triangle is cut by itself;
 * both ways blend the source corners, append the new vertices and then index them. Lengths are
 * measured in world space, but the output stays in the mesh's own space. Each face adds its own
 * vertices, so faces that touch do not share any in the result.
 */
#include "engine/render/FaceSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace engine {
namespace {

using Index = std::uint32_t;

// One vertex of the source mesh, or a blend of some.
struct Corner {
  glm::vec3 position{0.0f}, normal{0.0f};
  glm::vec2 uv{0.0f};
};

// Absent normals or texture coordinates read as zero, so blending needs no special case; run()
// empties those arrays again at the end.
Corner corner(const MeshData& mesh, Index i) {
  Corner c;
  c.position = mesh.positions[i];
  c.normal = mesh.normals.empty() ? glm::vec3(0.0f) : mesh.normals[i];
  c.uv = mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i];
  return c;
}

Corner blend(std::span<const Corner> corners, std::span<const float> weights) {
  Corner out;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    out.position += corners[i].position * weights[i];
    out.normal += corners[i].normal * weights[i];
    out.uv += corners[i].uv * weights[i];
  }
  // A blend of unit normals that differ is shorter than one. A zero sum is left as it is, since
  // normalizing it would give NaN.
  if (glm::dot(out.normal, out.normal) > 0) out.normal = glm::normalize(out.normal);
  return out;
}

class Splitter {
 public:
  Splitter(const MeshData& mesh, const glm::mat4& world, float cell)
      : mesh_(mesh), world_(world), cell_(std::max(cell, 1e-3f)) {
    out_.normals.reserve(mesh.positions.size());
  }

  MeshData run() {
    const auto& ix = mesh_.indices;
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
      // quad() adds nothing to the output when it returns false, so triangle() can still take the
      // first of the two. On success this step and the loop's own skip six indices.
      if (t + 5 < ix.size() && quad(t)) {
        t += 3;
        continue;
      }
      triangle({ix[t], ix[t + 1], ix[t + 2]});
    }
    if (mesh_.normals.empty()) out_.normals.clear();
    if (mesh_.uvs.empty()) out_.uvs.clear();
    // The result is moved out, so a Splitter is good for one run.
    return std::move(out_);
  }

 private:
  // How many pieces the edge from a to b is cut into.
  int pieces(glm::vec3 a, glm::vec3 b) const {
    float length = glm::distance(glm::vec3(world_ * glm::vec4(a, 1)), glm::vec3(world_ * glm::vec4(b, 1)));
    // The small slack keeps rounding from adding a piece: 2 m at a cell of 0.5 may come out as
    // 4.00001 and still gives 4. An edge of no length gives 1.
    return std::clamp(int(std::ceil(length / cell_ - 1e-4f)), 1, 256);
  }

  glm::vec3 facing(Index a, Index b, Index c) const {
    const auto& p = mesh_.positions;
    return glm::cross(p[b] - p[a], p[c] - p[a]);
  }

  Index add(const Corner& c) {
    out_.positions.push_back(c.position);
    out_.normals.push_back(c.normal);
    out_.uvs.push_back(c.uv);
    return Index(out_.positions.size() - 1);
  }

  // Adds a, b, c wound to face along `facing`.
  void emit(Index a, Index b, Index c, glm::vec3 facing) {
    const auto& p = out_.positions;
    // Callers may pass either winding; the cross product is compared with the source face and two
    // corners are swapped if it points the other way.
    if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), facing) < 0) std::swap(b, c);
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }

  // The triangles at t and t + 3 as one parallelogram cut on a grid; false
  // when they are not one.
  bool quad(std::size_t t) {
    const auto& ix = mesh_.indices;
    std::array<Index, 3> first{ix[t], ix[t + 1], ix[t + 2]}, second{ix[t + 3], ix[t + 4], ix[t + 5]};
    std::vector<Index> shared, own;
    // Corners are matched by index, not by position. For 0,1,2 and 0,2,3 the shared ones are 0 and
    // 2, own is 1 and far is 3.
    for (Index i : first) (std::count(second.begin(), second.end(), i) ? shared : own).push_back(i);
    if (shared.size() != 2) return false;
    Index far = 0;
    for (Index i : second)
      if (std::count(first.begin(), first.end(), i) == 0) far = i;
    const auto& p = mesh_.positions;
    // The diagonals of a parallelogram have the same midpoint, so the two sums must agree, within
    // a ten-thousandth of the shared diagonal's length.
    const glm::vec3 gap = p[own[0]] + p[far] - p[shared[0]] - p[shared[1]];
    const float size = glm::distance(p[shared[0]], p[shared[1]]);
    if (glm::length(gap) > 1e-4f * std::max(size, 1e-3f)) return false;
    glm::vec3 face = facing(first[0], first[1], first[2]);
    // Turns down pairs wound against each other and those without area, which one common facing
    // could not describe.
    if (glm::dot(face, facing(second[0], second[1], second[2])) <= 0) return false;
    // own and far are opposite corners, so u runs from c[0] to c[1] and v from c[0] to c[2].
    // Opposite sides are equal, so two edges settle both counts.
    const std::array<Corner, 4> c{corner(mesh_, own[0]), corner(mesh_, shared[0]), corner(mesh_, shared[1]),
                                  corner(mesh_, far)};
    const int nu = pieces(c[0].position, c[1].position), nv = pieces(c[0].position, c[2].position);
    const Index base = Index(out_.positions.size());
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        float u = float(i) / float(nu), v = float(j) / float(nv);
        // Bilinear weights that add up to 1; at u = v = 1 only the far corner is left.
        const std::array<float, 4> w{(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
        add(blend(c, w));
      }
    auto at = [&](int i, int j) { return base + Index(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        emit(at(i, j), at(i + 1, j), at(i + 1, j + 1), face);
        emit(at(i, j), at(i + 1, j + 1), at(i, j + 1), face);
      }
    return true;
  }

  // Cut into n × n like triangles, n by its longest edge.
  void triangle(std::array<Index, 3> t) {
    const glm::vec3 face = facing(t[0], t[1], t[2]);
    const std::array<Corner, 3> c{corner(mesh_, t[0]), corner(mesh_, t[1]), corner(mesh_, t[2])};
    // One count for all three edges keeps the pieces the same shape as the whole.
    const int n = std::max({pieces(c[0].position, c[1].position), pieces(c[1].position, c[2].position),
                            pieces(c[2].position, c[0].position)});
    // Row j holds n - j + 1 points, from the edge c0-c1 towards c2.
    std::vector<Index> rowStart;
    for (int j = 0; j <= n; ++j) {
      rowStart.push_back(Index(out_.positions.size()));
      for (int i = 0; i <= n - j; ++i) {
        float b = float(i) / float(n), w = float(j) / float(n);
        const std::array<float, 3> weights{1 - b - w, b, w};
        add(blend(c, weights));
      }
    }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n - j; ++i) {
        Index a = rowStart[j] + Index(i), up = rowStart[j + 1] + Index(i);
        emit(a, a + 1, up, face);
        // Fills the gap between two upright pieces; the last upright piece of a row has none after
        // it. With n = 2 the rows give 3 and 1 triangles, n * n in all.
        if (i + 1 < n - j) emit(a + 1, up + 1, up, face);
      }
  }

  const MeshData& mesh_;
  glm::mat4 world_;
  float cell_;
  MeshData out_;
};

}  // namespace

MeshData splitFaces(const MeshData& mesh, const glm::mat4& world, float cell) {
  return Splitter(mesh, world, cell).run();
}

}  // namespace engine
