/*
 * Turns a parsed JSON object into a MeshData, checking the shape of each value before converting
 * it. meshFromJson fills the lists one after another through two readers, and the first bad value
 * throws a ContentError, so no half-read mesh is returned. The colours stay empty.
 */
#include "engine/render/MeshFile.h"

#include "engine/core/ContentError.h"

namespace engine {
namespace {

template <int N>
std::vector<glm::vec<N, float>> readVectors(const nlohmann::json& j, const char* key, const std::string& file) {
  std::vector<glm::vec<N, float>> out;
  // An absent key gives an empty list, which is what lets normals and uvs be optional; a key that
  // is present must hold a list.
  if (!j.contains(key)) return out;
  const nlohmann::json& list = j[key];
  if (!list.is_array()) throw ContentError(file + " /" + key + ": wants a list");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& v = list[i];
    bool ok = v.is_array() && v.size() == N;
    // Testing ok first keeps v[k] from being read when v is no list or has the wrong length.
    for (std::size_t k = 0; ok && k < N; ++k) ok = v[k].is_number();
    if (!ok)
      throw ContentError(file + " /" + key + "/" + std::to_string(i) + ": wants a list of " + std::to_string(N) +
                         " numbers");
    glm::vec<N, float> value;
    for (int k = 0; k < N; ++k) value[k] = v[k].get<float>();
    out.push_back(value);
  }
  return out;
}

std::vector<std::uint32_t> readIndices(const nlohmann::json& j, const std::string& file) {
  if (!j.contains("indices") || !j["indices"].is_array())
    throw ContentError(file + " /indices: wants a list of vertex indices");
  std::vector<std::uint32_t> out;
  const nlohmann::json& list = j["indices"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Refuses -1, and also 3.0, which the JSON parser stores as a float.
    if (!list[i].is_number_unsigned())
      throw ContentError(file + " /indices/" + std::to_string(i) + ": wants an index of 0 or more");
    out.push_back(list[i].get<std::uint32_t>());
  }
  return out;
}

}  // namespace

MeshData meshFromJson(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file + " /: wants {\"positions\", \"indices\", ...}");
  MeshData mesh;
  mesh.positions = readVectors<3>(j, "positions", file);
  mesh.normals = readVectors<3>(j, "normals", file);
  mesh.uvs = readVectors<2>(j, "uvs", file);
  mesh.indices = readIndices(j, file);
  return mesh;
}

}  // namespace engine
