#include "engine/render/gl/LitShader.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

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

const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec4 uPointLight[8];
out vec4 fragColour;
void main() {
  vec4 albedo = uColour * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient + uSunColour * max(dot(n, uSunDirection), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPosition[i] - vWorld;
    float d = length(toLight);
    float range = uPointLight[i].a;
    float fade = clamp(1.0 - d * d / (range * range), 0.0, 1.0);
    light += uPointLight[i].rgb * fade * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0);
  }
  fragColour = vec4(albedo.rgb * light, albedo.a);
}
)";

}  // namespace

LitShader::LitShader()
    : program_("lit", kVertex, kFragment),
      viewProjection_(program_.uniform("uViewProjection")),
      model_(program_.uniform("uModel")),
      normalMatrix_(program_.uniform("uNormalMatrix")),
      colour_(program_.uniform("uColour")),
      texture_(program_.uniform("uTexture")),
      ambient_(program_.uniform("uAmbient")),
      sunDirection_(program_.uniform("uSunDirection")),
      sunColour_(program_.uniform("uSunColour")),
      pointCount_(program_.uniform("uPointCount")),
      pointPosition_(program_.uniform("uPointPosition")),
      pointLight_(program_.uniform("uPointLight")) {}

void LitShader::beginView(const glm::mat4& viewProjection, const Lights& lights) {
  program_.use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(texture_, 0);
  glUniform3fv(ambient_, 1, glm::value_ptr(lights.ambient));
  // The shader wants the way towards the light.
  glm::vec3 towardsSun{0, 1, 0}, sunColour{0.0f};
  if (lights.sun && glm::length(lights.sun->direction) > 0) {
    towardsSun = -glm::normalize(lights.sun->direction);
    sunColour = lights.sun->colour * lights.sun->intensity;
  }
  glUniform3fv(sunDirection_, 1, glm::value_ptr(towardsSun));
  glUniform3fv(sunColour_, 1, glm::value_ptr(sunColour));
}

void LitShader::setItem(const glm::mat4& world, const glm::vec4& colour,
                        std::span<const PointLight* const> points) {
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
  glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(world));
  glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(colour_, 1, glm::value_ptr(colour));
  int count = int(std::min<std::size_t>(points.size(), Lights::kMaxPointLights));
  std::vector<glm::vec3> positions;
  std::vector<glm::vec4> light;
  for (int i = 0; i < count; ++i) {
    positions.push_back(points[i]->position);
    light.push_back({points[i]->colour * points[i]->intensity, std::max(points[i]->range, 1e-4f)});
  }
  glUniform1i(pointCount_, count);
  if (count == 0) return;
  glUniform3fv(pointPosition_, count, glm::value_ptr(positions[0]));
  glUniform4fv(pointLight_, count, glm::value_ptr(light[0]));
}

}  // namespace engine
