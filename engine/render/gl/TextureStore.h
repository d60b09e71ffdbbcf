#pragma once
// Private to engine-render: textures on the GPU. A TextureId's value is the
// GL texture name, which is also what the UI painter hands to ImGui.
#include <map>
#include <string>
#include <vector>

#include "engine/render/gl/Gl.h"

#include "engine/render/DrawItem.h"
#include "engine/render/Bitmap.h"

namespace engine {

class TextureStore {
 public:
  TextureStore() = default;
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Loaded once per path; throws ContentError naming the file.
  TextureId load(const std::string& path);
  TextureId upload(const Bitmap& image);

 private:
  std::vector<GLuint> textures_;
  std::map<std::string, TextureId> byPath_;
};

}  // namespace engine
