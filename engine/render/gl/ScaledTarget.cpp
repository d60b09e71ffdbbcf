/*
 * Keeps one offscreen framebuffer with colour and depth renderbuffers, reused while the size asked
 * for stays the same and rebuilt when it changes. Control runs from bind, through the caller's
 * drawing, to blitTo, which copies the colour only and needs a bind that returned true before it.
 */
#include "engine/render/gl/ScaledTarget.h"

namespace engine {

ScaledTarget::~ScaledTarget() { release(); }

void ScaledTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zero names make a second release harmless and force the next bind to build anew.
  framebuffer_ = colour_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

bool ScaledTarget::bind(glm::ivec2 size) {
  if (framebuffer_ && size == size_) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
  }
  release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  size_ = size;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  release();
  return false;
}

bool ScaledTarget::blitTo(glm::ivec4 rect) const {
  // Drains errors left by earlier calls, which would otherwise be taken for a failed blit below.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The blit takes corners, not sizes: a rect of (10, 20, 300, 200) ends at (310, 220).
  glBlitFramebuffer(0, 0, size_.x, size_.y, rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  const bool ok = glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

}  // namespace engine
