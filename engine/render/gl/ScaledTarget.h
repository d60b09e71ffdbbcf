#pragma once
// Private to engine/render: where the 3D views are drawn when they are
// drawn at a scale of the window, and the one blit that stretches them
// over it.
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
  // Stretches the target over the window's framebuffer, which is left
  // bound; false when the driver refused.
  bool blitTo(glm::ivec2 window) const;

 private:
  void release();

  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine
