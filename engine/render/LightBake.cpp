/*
 * Computes a light colour for each vertex of each surface by casting rays against the occluders.
 * Vertices become world points with normals, the baker adds up ambient, sun and lamps for each,
 * and those found inside a solid are then filled in from their neighbours. The sky rays come first
 * because they also decide whether a point is buried. Random numbers come from a stream seeded per
 * vertex, so one vertex's rays never shift another's.
 */
#include "engine/render/LightBake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// A small fixed random stream, so a bake is the same every time.
class Jitter {
 public:
  explicit Jitter(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
    return float((z ^ (z >> 31)) >> 40) / float(1 << 24);
  }
  // A point in the unit disc.
  glm::vec2 disc() {
    // The square root spreads points evenly by area; a plain random radius would crowd them at the
    // centre.
    float r = std::sqrt(next()), a = next() * glm::two_pi<float>();
    return {r * std::cos(a), r * std::sin(a)};
  }

 private:
  std::uint64_t state_;
};

// Two unit vectors at right angles to `n` and to each other.
void basis(glm::vec3 n, glm::vec3& t, glm::vec3& b) {
  // The helper axis changes when n is nearly vertical, because the cross product of parallel
  // vectors has no direction. n must be unit length.
  t = glm::normalize(glm::cross(std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), n));
  b = glm::cross(n, t);
}

struct Point {
  glm::vec3 position, normal;
};

// Keeps references to the tree, lights and settings, which must outlive it. Without a usable sun,
// sunColour_ stays zero and sun() returns before casting a ray.
class Baker {
 public:
  Baker(const RayTree& tree, const Lights& lights, const LightBakeSettings& s) : tree_(tree), lights_(lights), s_(s) {
    if (lights.sun && glm::length(lights.sun->direction) > 0) {
      towardsSun_ = -glm::normalize(lights.sun->direction);
      sunColour_ = lights.sun->colour * lights.sun->intensity;
    }
  }

  // The light at a point, and whether it lies inside a solid.
  glm::vec3 light(const Point& p, Jitter& jitter, bool& buried) const {
    // Off the surface, so that its own face does not shadow it.
    const glm::vec3 from = p.position + p.normal * 2e-3f;
    glm::vec3 total = lights_.ambient * sky(from, p.normal, jitter, buried);
    // A buried point skips the sun and lamp rays; its value stands only if fillBuried() finds no
    // lit neighbour to replace it.
    if (buried) return total;
    total += sun(from, p.normal, jitter);
    for (std::size_t i = 0; i < lights_.points.size(); ++i) total += lamp(from, p.normal, int(i), jitter);
    return total;
  }

 private:
  // The share of the sky the point sees, 1 in the open; `buried` when the
  // rays meet backs of faces, nearly only: it lies inside a solid, whose
  // walls some rays may not reach.
  float sky(glm::vec3 from, glm::vec3 n, Jitter& jitter, bool& buried) const {
    glm::vec3 t, b;
    basis(n, t, b);
    float shade = 0;
    int inside = 0, hits = 0;
    for (int i = 0; i < s_.skyRays; ++i) {
      // Cosine-weighted, like the light a surface gathers.
      glm::vec2 d = jitter.disc();
      glm::vec3 dir = glm::normalize(t * d.x + b * d.y + n * std::sqrt(std::max(0.0f, 1 - glm::dot(d, d))));
      if (auto hit = tree_.nearest(from, dir, s_.skyReach)) {
        ++hits;
        if (hit->back) ++inside;
        // Near hits darken more: with a reach of 1 m, a hit at 0.25 m adds 0.75 and one at the
        // limit adds nothing.
        shade += 1 - hit->distance / s_.skyReach;
      }
    }
    // Backs must make up a quarter of all rays and three quarters of the hits. With 24 rays, 6
    // backs are enough if there are at most 8 hits.
    buried = inside * 4 >= s_.skyRays && inside * 4 >= hits * 3;
    return 1 - s_.skyShade * shade / float(std::max(s_.skyRays, 1));
  }

  glm::vec3 sun(glm::vec3 from, glm::vec3 n, Jitter& jitter) const {
    const float facing = glm::dot(n, towardsSun_);
    // A surface turned away from the sun gets nothing, not even the sunFill share.
    if (facing <= 0 || sunColour_ == glm::vec3(0.0f)) return glm::vec3(0.0f);
    glm::vec3 t, b;
    basis(towardsSun_, t, b);
    int open = 0;
    for (int i = 0; i < s_.sunRays; ++i) {
      glm::vec2 d = jitter.disc() * s_.sunSpread;
      if (!tree_.blocked(from, glm::normalize(towardsSun_ + t * d.x + b * d.y), 1e4f)) ++open;
    }
    const float lit = float(open) / float(std::max(s_.sunRays, 1));
    // With a sunFill of 0.6, full shadow keeps 0.6 of the sun and half the rays open give 0.6 +
    // 0.4 * 0.5 = 0.8.
    return sunColour_ * facing * (s_.sunFill + (1 - s_.sunFill) * lit);
  }

  glm::vec3 lamp(glm::vec3 from, glm::vec3 n, int index, Jitter& jitter) const {
    const PointLight& l = lights_.points[std::size_t(index)];
    const glm::vec3 toLight = l.position - from;
    const float d2 = glm::dot(toLight, toLight);
    const float range = std::max(l.range, 1e-4f);
    // Falls from 1 at the lamp to 0 at its range and is squared below: at half the range it is
    // 0.75, giving 0.5625.
    const float fade = std::clamp(1 - d2 / (range * range), 0.0f, 1.0f);
    const float facing = glm::dot(n, toLight) / std::sqrt(std::max(d2, 1e-8f));
    if (fade <= 0 || facing <= 0) return glm::vec3(0.0f);
    int open = 0;
    for (int i = 0; i < s_.lampRays; ++i) {
      glm::vec3 bulb = l.position +
                       s_.lampRadius * glm::vec3(jitter.next() - 0.5f, jitter.next() - 0.5f, jitter.next() - 0.5f);
      glm::vec3 way = bulb - from;
      float reach = glm::length(way);
      // A point almost touching the bulb counts as open, since dividing by so small a reach gives
      // no usable direction. The index lets the rays pass the lamp's own fixture.
      if (reach < 1e-4f || !tree_.blocked(from, way / reach, reach, index)) ++open;
    }
    return l.colour * l.intensity * fade * fade * facing * float(open) / float(std::max(s_.lampRays, 1));
  }

  const RayTree& tree_;
  const Lights& lights_;
  const LightBakeSettings& s_;
  glm::vec3 towardsSun_{0, 1, 0}, sunColour_{0.0f};
};

glm::vec3 facingOf(const MeshData& m, std::size_t t) {
  const auto& p = m.positions;
  return glm::cross(p[m.indices[t + 1]] - p[m.indices[t]], p[m.indices[t + 2]] - p[m.indices[t]]);
}

// World points and normals of a surface; a mesh without normals takes its
// triangles' facing.
std::vector<Point> pointsOf(const BakeSurface& s) {
  const MeshData& m = *s.mesh;
  std::vector<glm::vec3> normals = m.normals;
  if (normals.size() != m.positions.size()) {
    normals.assign(m.positions.size(), glm::vec3(0.0f));
    // The facings are summed unnormalized, so larger triangles weigh more in a vertex's normal.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k) normals[m.indices[t + k]] += facingOf(m, t);
  }
  // The inverse transpose keeps normals at right angles to their surface when world scales
  // unevenly.
  const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(s.world)));
  std::vector<Point> points;
  points.reserve(m.positions.size());
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    glm::vec3 n = turn * normals[i];
    points.push_back({glm::vec3(s.world * glm::vec4(m.positions[i], 1)),
                      glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0)});
  }
  return points;
}

// Buried vertices take the mean of their neighbours that are not, spreading
// inwards a ring at a time.
void fillBuried(const MeshData& m, std::vector<glm::vec3>& light, std::vector<char>& buried) {
  // Sums are gathered over the whole mesh before any vertex changes, so a pass reads only the
  // light from before it and moves one ring inwards. Neighbours are vertices of the same triangle,
  // and one met through two triangles counts twice. Stops as soon as a pass fills nothing, or
  // after 64 rings.
  for (int pass = 0; pass < 64; ++pass) {
    std::vector<glm::vec3> sum(light.size(), glm::vec3(0.0f));
    std::vector<int> count(light.size(), 0);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
          auto to = m.indices[t + a], from = m.indices[t + b];
          if (buried[to] && !buried[from]) {
            sum[to] += light[from];
            ++count[to];
          }
        }
    bool changed = false;
    for (std::size_t i = 0; i < light.size(); ++i)
      if (buried[i] && count[i] > 0) {
        light[i] = sum[i] / float(count[i]);
        buried[i] = 0;
        changed = true;
      }
    if (!changed) return;
  }
}

}  // namespace

std::vector<std::vector<glm::vec3>> bakeLight(std::span<const BakeSurface> surfaces, const RayTree& occluders,
                                              const Lights& lights, const LightBakeSettings& settings) {
  Baker baker(occluders, lights, settings);
  std::vector<std::vector<glm::vec3>> out;
  out.reserve(surfaces.size());
  for (std::size_t s = 0; s < surfaces.size(); ++s) {
    std::vector<Point> points = pointsOf(surfaces[s]);
    std::vector<glm::vec3> light(points.size());
    std::vector<char> buried(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The surface number fills the upper 32 bits and the vertex the lower, so each pair has its
      // own seed. Reordering the surfaces therefore changes the jitter.
      Jitter jitter(std::uint64_t(s) << 32 | i);
      bool inside = false;
      light[i] = baker.light(points[i], jitter, inside);
      buried[i] = inside;
    }
    fillBuried(*surfaces[s].mesh, light, buried);
    out.push_back(std::move(light));
  }
  return out;
}

}  // namespace engine
