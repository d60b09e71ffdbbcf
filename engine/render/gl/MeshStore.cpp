/*
 * Turns mesh data in main memory into GL buffers drawn through one vertex array each. Data is
 * checked, given normals if it has none, interleaved into one float array and copied to the GPU,
 * and the record's place in a vector gives its id. Built-in meshes take the same path and are
 * remembered by name. Records stay until the destructor, so ids remain good, but a pointer from
 * find may dangle after the next upload grows the vector. Uploading and destroying need a current
 * GL context.
 */
#include "engine/render/gl/MeshStore.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/render/FlatFaces.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 8;      // position, normal, uv
constexpr int kFloatsPerLitVertex = 11;  // and the baked light

// Runs before any GL object is made, so bad data throws and leaves the store as it was. Normals,
// colours and texture coordinates may each be absent, but if present need one entry per vertex,
// because interleave reads them with the position's index.
void check(const MeshData& mesh) {
  std::size_t count = mesh.positions.size();
  if (count == 0 || mesh.indices.empty()) throw ContentError("mesh: no vertices or no triangles");
  if (mesh.indices.size() % 3 != 0)
    throw ContentError("mesh: " + std::to_string(mesh.indices.size()) + " indices do not make whole triangles");
  if (!mesh.normals.empty() && mesh.normals.size() != count)
    throw ContentError("mesh: " + std::to_string(mesh.normals.size()) + " normals for " + std::to_string(count) +
                       " vertices");
  if (!mesh.colours.empty() && mesh.colours.size() != count)
    throw ContentError("mesh: " + std::to_string(mesh.colours.size()) + " baked colours for " + std::to_string(count) +
                       " vertices");
  if (!mesh.uvs.empty() && mesh.uvs.size() != count)
    throw ContentError("mesh: " + std::to_string(mesh.uvs.size()) + " texture coordinates for " +
                       std::to_string(count) + " vertices");
  // faceNormals uses these values as subscripts without looking again. With 4 vertices, 3 is the
  // last index let through.
  for (std::size_t i = 0; i < mesh.indices.size(); ++i)
    if (mesh.indices[i] >= count)
      throw ContentError("mesh: index " + std::to_string(i) + " is " + std::to_string(mesh.indices[i]) + ", past the " +
                         std::to_string(count) + " vertices");
}

// Area-weighted vertex normals from the triangles' facing.
std::vector<glm::vec3> faceNormals(const MeshData& mesh) {
  std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0.0f));
  const auto& p = mesh.positions;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // The cross product is as long as twice the triangle's area, so adding it unnormalised gives
    // large triangles more weight. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1):
    // counter-clockwise is the front.
    glm::vec3 facing = glm::cross(p[b] - p[a], p[c] - p[a]);
    for (auto v : {a, b, c}) normals[v] += facing;
  }
  // The sum is zero for a vertex no triangle uses or whose facings cancel out. Normalising it
  // would divide by zero, so it points up instead.
  for (glm::vec3& n : normals) n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
  return normals;
}

std::vector<float> interleave(const MeshData& mesh, const std::vector<glm::vec3>& normals) {
  std::vector<float> out;
  out.reserve(mesh.positions.size() * kFloatsPerLitVertex);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    glm::vec2 uv = mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i];
    const glm::vec3 &p = mesh.positions[i], &n = normals[i];
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    // upload passes the same test to describeLayout, so the floats written here and the stride
    // agree.
    if (!mesh.colours.empty()) out.insert(out.end(), {mesh.colours[i].r, mesh.colours[i].g, mesh.colours[i].b});
  }
  return out;
}

void bound(const MeshData& data, GpuMesh& mesh) {
  // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it. check has ruled out an empty list.
  mesh.low = mesh.high = data.positions[0];
  for (const glm::vec3& p : data.positions) {
    mesh.low = glm::min(mesh.low, p);
    mesh.high = glm::max(mesh.high, p);
  }
}

void describeLayout(bool lit) {
  // In bytes: 8 floats make 32, and 11 make 44. The light then starts at byte 32, after the uv.
  const GLsizei stride = (lit ? kFloatsPerLitVertex : kFloatsPerVertex) * sizeof(float);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so
  // both must be bound before this function runs.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  if (!lit) return;
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
}

}  // namespace

MeshStore::~MeshStore() {
  for (GpuMesh& mesh : meshes_) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
}

MeshId MeshStore::upload(const MeshData& data) {
  check(data);
  std::vector<glm::vec3> computed;
  // The assignment yields computed itself, so the reference names one of two living vectors and
  // copies neither.
  const auto& normals = data.normals.empty() ? (computed = faceNormals(data)) : data.normals;
  std::vector<float> vertices = interleave(data, normals);
  GpuMesh mesh;
  mesh.faces = flatFaces(data, normals);
  mesh.indexCount = GLsizei(data.indices.size());
  bound(data, mesh);
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.indexBuffer);
  // The vertex array remembers this binding, so it must be made while the array is bound and not
  // undone before the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  describeLayout(!data.colours.empty());
  glBindVertexArray(0);
  meshes_.push_back(mesh);
  // Taken after the push, so the first mesh gets 1 and 0 is left for find to reject.
  return MeshId{std::uint32_t(meshes_.size())};
}

MeshId MeshStore::builtin(std::string_view name) {
  if (auto it = builtins_.find(name); it != builtins_.end()) return it->second;
  std::optional<MeshData> data = builtinMesh(name);
  if (!data)
    throw ContentError("mesh '" + std::string(name) +
                       "': no built-in mesh of that name (box, plane, sphere, capsule, cylinder)");
  MeshId id = upload(*data);
  builtins_.emplace(std::string(name), id);
  return id;
}

const GpuMesh* MeshStore::find(MeshId id) const {
  if (id.value == 0 || id.value > meshes_.size()) return nullptr;
  return &meshes_[id.value - 1];
}

}  // namespace engine
