/*
 * Shades meshes with a family of GL programs, all built up front: one for each number of point
 * lights, with and without a texture, and a pair for geometry with baked light. beginView records
 * the camera, ambient light and sun and must come before the view's items. setItem and
 * setBakedItem then choose a program, make it current through bind and write the item's own
 * uniforms. A serial number tells each program whether it already holds the current view's values,
 * so these are uploaded once per program and view.
 */
#include "engine/render/gl/LitShader.h"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Lighting happens in world space, so position and normal are handed on there. The normal is
// normalized per fragment, as blending between vertices changes its length.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// POINT_LIGHTS and TEXTURED are defined in front of it. The light loop has
// a fixed count: a software rasteriser runs a loop over a uniform count at
// several times the cost.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
#if TEXTURED
uniform sampler2D uTexture;
#endif
#if POINT_LIGHTS > 0
uniform vec3 uPointPosition[POINT_LIGHTS];
// rgb: colour times intensity; a: one over the range squared.
uniform vec4 uPointLight[POINT_LIGHTS];
#endif
out vec4 fragColour;
void main() {
#if TEXTURED
  vec4 albedo = uColour * texture(uTexture, vUv);
#else
  vec4 albedo = uColour;
#endif
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient + uSunColour * max(dot(n, uSunDirection), 0.0);
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 toLight = uPointPosition[i] - vWorld;
    float d2 = dot(toLight, toLight);
    float fade = clamp(1.0 - d2 * uPointLight[i].a, 0.0, 1.0);
    light += uPointLight[i].rgb * (fade * fade * max(dot(n, toLight), 0.0) * inversesqrt(max(d2, 1e-8)));
  }
#endif
  fragColour = vec4(albedo.rgb * light, albedo.a);
}
)";

// Still geometry with its light baked in (StillLight): the light of each
// vertex, blended across the triangle, is all the light there is.
const char* kBakedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aLight;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vLight;
out vec2 vUv;
void main() {
  vLight = aLight;
  vUv = aUv;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Takes no ambient, sun or point lights, so the lights given to beginView do not change baked
// geometry.
const char* kBakedFragment = R"(
in vec3 vLight;
in vec2 vUv;
uniform vec4 uColour;
#if TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColour;
void main() {
#if TEXTURED
  vec4 albedo = uColour * texture(uTexture, vUv);
#else
  vec4 albedo = uColour;
#endif
  fragColour = vec4(albedo.rgb * vLight, albedo.a);
}
)";

std::string bakedFragmentFor(bool textured) {
  return std::string("#define TEXTURED ") + (textured ? "1" : "0") + "\n" + kBakedFragment;
}

// The defines carry 0 or 1 because the shader tests their value with #if. The light count also
// sizes the uniform arrays, and at 0 these vanish altogether.
std::string fragmentFor(bool textured, std::size_t points) {
  return "#define POINT_LIGHTS " + std::to_string(points) + "\n#define TEXTURED " + (textured ? "1" : "0") + "\n" +
         kFragment;
}

}  // namespace

// One linked program with its uniform locations, looked up once. `program` is declared first
// because the locations are queried from it during construction. A uniform that this variant's
// shader lacks has location -1, which GL ignores, so lit and baked variants share the same code.
struct LitShader::Variant {
  GlProgram program;
  GLint viewProjection, model, normalMatrix, colour, texture;
  GLint ambient, sunDirection, sunColour, pointPosition, pointLight;
  int viewSerial = -1;

  Variant(const char* vertex, const std::string& fragment)
      : program("lit", vertex, fragment.c_str()),
        viewProjection(program.uniform("uViewProjection")),
        model(program.uniform("uModel")),
        normalMatrix(program.uniform("uNormalMatrix")),
        colour(program.uniform("uColour")),
        texture(program.uniform("uTexture")),
        ambient(program.uniform("uAmbient")),
        sunDirection(program.uniform("uSunDirection")),
        sunColour(program.uniform("uSunColour")),
        pointPosition(program.uniform("uPointPosition")),
        pointLight(program.uniform("uPointLight")) {}

  // Binds the program, with the view's uniforms if it has not had them yet.
  void use(const View& view) {
    program.use();
    // Uniform values stay with their program, so coming back to it within a view needs no second
    // upload.
    if (viewSerial == view.serial) return;
    viewSerial = view.serial;
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    // The sampler reads texture unit 0, where a textured item's picture has to be bound.
    glUniform1i(texture, 0);
    glUniform3fv(ambient, 1, glm::value_ptr(view.ambient));
    glUniform3fv(sunDirection, 1, glm::value_ptr(view.towardsSun));
    glUniform3fv(sunColour, 1, glm::value_ptr(view.sunColour));
  }
};

// Compiles every variant now, so no draw has to wait for a compile. The untextured ones fill the
// first kMaxPointLights + 1 slots: two lights sit in slot 2, or with a texture in slot
// kMaxPointLights + 3.
LitShader::LitShader() {
  for (bool textured : {false, true})
    for (std::size_t points = 0; points <= Lights::kMaxPointLights; ++points)
      variants_[textured * (Lights::kMaxPointLights + 1) + points] = std::make_unique<Variant>(
          kVertex, fragmentFor(textured, points));
  for (bool textured : {false, true})
    baked_[textured] = std::make_unique<Variant>(kBakedVertex, bakedFragmentFor(textured));
}

// Defined here because destroying the variants needs the complete Variant type.
LitShader::~LitShader() = default;

LitShader::Variant& LitShader::variant(bool textured, std::size_t points) {
  return *variants_[textured * (Lights::kMaxPointLights + 1) + points];
}

void LitShader::beginView(const glm::mat4& viewProjection, const Lights& lights) {
  view_.viewProjection = viewProjection;
  view_.ambient = lights.ambient;
  // The shader wants the way towards the light.
  view_.towardsSun = {0, 1, 0};
  view_.sunColour = glm::vec3(0.0f);
  // Without a sun, or with a direction of zero length that cannot be normalized, the colour stays
  // black and the upward default adds no light.
  if (lights.sun && glm::length(lights.sun->direction) > 0) {
    view_.towardsSun = -glm::normalize(lights.sun->direction);
    view_.sunColour = lights.sun->colour * lights.sun->intensity;
  }
  ++view_.serial;
  // Forces the next item through Variant::use. Otherwise a program still bound from the last view
  // would keep that view's uniforms.
  bound_ = nullptr;
}

void LitShader::setItem(const glm::mat4& world, const glm::vec4& colour, bool textured,
                        std::span<const PointLight* const> points) {
  // Lights past the limit are dropped from the end, so the order of `points` decides which ones
  // count.
  std::size_t count = std::min<std::size_t>(points.size(), Lights::kMaxPointLights);
  Variant& v = variant(textured, count);
  // Comes before the other uniform writes, which go to whichever program is current.
  bind(v, world, colour);
  // The inverse transpose keeps normals perpendicular to a surface under uneven scaling: a scale
  // of (2, 1, 1) multiplies normals by (0.5, 1, 1).
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
  glUniformMatrix3fv(v.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  if (count == 0) return;
  std::array<glm::vec3, Lights::kMaxPointLights> positions;
  std::array<glm::vec4, Lights::kMaxPointLights> light;
  for (std::size_t i = 0; i < count; ++i) {
    float range = std::max(points[i]->range, 1e-4f);
    positions[i] = points[i]->position;
    // The last component drives the fade. A range of 10 stores 0.01, so at distance 5 the shader
    // gets 1 - 25 * 0.01 = 0.75, squared 0.5625, and at distance 10 nothing is left. The lower
    // bound on the range keeps the division finite.
    light[i] = {points[i]->colour * points[i]->intensity, 1.0f / (range * range)};
  }
  glUniform3fv(v.pointPosition, GLsizei(count), glm::value_ptr(positions[0]));
  glUniform4fv(v.pointLight, GLsizei(count), glm::value_ptr(light[0]));
}

// Sets no normal matrix, since the baked vertex shader reads no normals.
void LitShader::setBakedItem(const glm::mat4& world, const glm::vec4& colour, bool textured) {
  bind(*baked_[textured], world, colour);
}

// Skips the program switch when consecutive items share a variant. This relies on nothing else
// changing the current program between the items of a view.
void LitShader::bind(Variant& v, const glm::mat4& world, const glm::vec4& colour) {
  if (bound_ != &v) v.use(view_);
  bound_ = &v;
  glUniformMatrix4fv(v.model, 1, GL_FALSE, glm::value_ptr(world));
  glUniform4fv(v.colour, 1, glm::value_ptr(colour));
}

}  // namespace engine
