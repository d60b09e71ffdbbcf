#pragma once
// Private to engine/render: the one surface shader (Lambert + ambient).
#include <span>

#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/Lights.h"

namespace engine {

class LitShader {
 public:
  // Needs a current GL context; throws std::runtime_error if it does not build.
  LitShader();

  // Binds the program; viewProjection maps world to GL clip space.
  void beginView(const glm::mat4& viewProjection, const Lights& lights);
  // The texture must be bound to unit 0.
  void setItem(const glm::mat4& world, const glm::vec4& colour,
               std::span<const PointLight* const> points);

 private:
  GlProgram program_;
  GLint viewProjection_, model_, normalMatrix_, colour_, texture_;
  GLint ambient_, sunDirection_, sunColour_;
  GLint pointCount_, pointPosition_, pointLight_;
};

}  // namespace engine
