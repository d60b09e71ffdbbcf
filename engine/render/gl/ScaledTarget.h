#pragma once
// Private to engine/render: where 3D views are drawn when they are drawn
// at a scale of the window or kept apart from it (the corner view), and
// the one blit that stretches them over their part of it.
#include <glm/glm.hpp>

#include "engine/render/gl/Gl.h"

namespace engine {

class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget();
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  // Binds a colour and depth target of this size, made or remade as
  // needed; false when the driver cannot make one.
  bool bind(glm::ivec2 size);
  // Stretches the target over `rect` (x, y, width, height in pixels) of
  // the window's framebuffer, which is left bound; false when the driver
  // refused.
  bool blitTo(glm::ivec4 rect) const;
  glm::ivec2 size() const { return size_; }
  GLuint framebuffer() const { return framebuffer_; }

 private:
  void release();

  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine
