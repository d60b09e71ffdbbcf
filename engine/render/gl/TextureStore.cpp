/*
 * Uploads RGBA pictures as GL textures with their mipmaps, and remembers those loaded by path so
 * that asking again gives the same texture. The store owns the textures until its destructor
 * deletes them together, which needs a current GL context.
 */
#include "engine/render/gl/TextureStore.h"

#include <cstring>

#include "engine/core/ContentError.h"
#include "engine/render/Mipmaps.h"

namespace engine {
namespace {

// GL's first row is the bottom of the picture.
std::vector<std::uint8_t> bottomRowFirst(const Bitmap& image) {
  std::size_t row = std::size_t(image.width) * 4;
  std::vector<std::uint8_t> out(image.rgba.size());
  // With 3 rows, row 0 goes to place 2, row 1 stays and row 2 goes to place 0.
  for (int y = 0; y < image.height; ++y) std::memcpy(&out[row * (image.height - 1 - y)], &image.rgba[row * y], row);
  return out;
}

}  // namespace

TextureStore::~TextureStore() { glDeleteTextures(GLsizei(textures_.size()), textures_.data()); }

TextureId TextureStore::load(const std::string& path) {
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  // If this throws, the path is not recorded and a later call tries again.
  TextureId id = upload(loadBitmap(path));
  byPath_.emplace(path, id);
  return id;
}

TextureId TextureStore::upload(const Bitmap& image) {
  // Widening before multiplying keeps a large picture's byte count from overflowing int.
  // bottomRowFirst relies on this size when it copies rows.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != std::size_t(image.width) * image.height * 4)
    throw ContentError("texture: the image has no pixels or the wrong number of them");
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The levels are made here, not by glGenerateMipmap (see Mipmaps.h).
  Bitmap level = image;
  for (GLint n = 0;; ++n) {
    const std::vector<std::uint8_t> pixels = bottomRowFirst(level);
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The minifying filter set below reads mipmaps, so the chain has to go down to 1 by 1 for the
    // texture to be complete.
    if (level.width == 1 && level.height == 1) break;
    level = halved(level);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  textures_.push_back(name);
  return TextureId{name};
}

}  // namespace engine
