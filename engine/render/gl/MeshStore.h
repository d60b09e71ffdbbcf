#pragma once
// Private to engine-render: meshes uploaded to the GPU.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/Gl.h"

#include "engine/render/DrawItem.h"
#include "engine/render/FlatFaces.h"
#include "engine/render/MeshData.h"

namespace engine {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  // The box around the vertices, in the mesh's own space.
  glm::vec3 low{0.0f}, high{0.0f};
  // Its planes when it is a flat-faced solid, to leave out lights that
  // light none of its faces.
  std::vector<FacePlane> faces;
};

class MeshStore {
 public:
  MeshStore() = default;
  ~MeshStore();
  MeshStore(const MeshStore&) = delete;
  MeshStore& operator=(const MeshStore&) = delete;

  // Throws ContentError for data that does not form a mesh. Missing normals
  // are computed from the triangles; missing texture coordinates are 0.
  MeshId upload(const MeshData& mesh);
  // Uploaded on first use; throws ContentError for an unknown name.
  MeshId builtin(std::string_view name);
  // Null for an id this store never made.
  const GpuMesh* find(MeshId id) const;

 private:
  std::vector<GpuMesh> meshes_;  // MeshId n is meshes_[n - 1]
  std::map<std::string, MeshId, std::less<>> builtins_;
};

}  // namespace engine
