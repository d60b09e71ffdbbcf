#pragma once
// Private to engine-render: the one surface shader (Lambert + ambient).
#include <array>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/Lights.h"

namespace engine {

// Most of a frame's time is spent shading pixels, so the shader comes in
// variants: one per number of point lights, each with and without a
// texture, and every item is drawn with the one that does just its work.
// All light the same way.
class LitShader {
 public:
  // Needs a current GL context; throws std::runtime_error if it does not build.
  LitShader();
  ~LitShader();
  LitShader(const LitShader&) = delete;
  LitShader& operator=(const LitShader&) = delete;

  // viewProjection maps world to GL clip space.
  void beginView(const glm::mat4& viewProjection, const Lights& lights);
  // Binds the variant for the item; a textured item's texture must be
  // bound to unit 0. Points past Lights::kMaxPointLights are left out.
  void setItem(const glm::mat4& world, const glm::vec4& colour, bool textured,
               std::span<const PointLight* const> points);
  // Binds the variant for an item whose light is baked into its vertex
  // colours: texture (or colour) times that light, nothing else.
  void setBakedItem(const glm::mat4& world, const glm::vec4& colour, bool textured);

 private:
  struct Variant;
  // The view's uniforms, handed to each variant the first time it draws in
  // the view.
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 ambient{0.0f}, towardsSun{0, 1, 0}, sunColour{0.0f};
    int serial = 0;
  };

  Variant& variant(bool textured, std::size_t points);
  void bind(Variant& v, const glm::mat4& world, const glm::vec4& colour);

  std::array<std::unique_ptr<Variant>, 2 * (Lights::kMaxPointLights + 1)> variants_;
  std::array<std::unique_ptr<Variant>, 2> baked_;
  View view_;
  const Variant* bound_ = nullptr;
};

}  // namespace engine
