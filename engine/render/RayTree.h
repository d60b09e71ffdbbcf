#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Triangles in world space that rays are shot at, for baking light: a
// bounding volume tree over them. Both sides of a triangle stop a ray, so
// light cannot slip through the back of a wall. Each triangle carries a
// group, and a ray may pass through the triangles of one group (a lamp's
// own shade, for the lamp's light).
class RayTree {
 public:
  struct Triangle {
    glm::vec3 a, b, c;
    int group = -1;
  };
  struct Hit {
    float distance;
    // The ray met the triangle's back: it started inside a solid.
    bool back;
  };

  explicit RayTree(std::vector<Triangle> triangles);

  // Whether anything but `passGroup`'s triangles lies on the ray from
  // `origin` along the unit `direction` closer than `reach`.
  bool blocked(glm::vec3 origin, glm::vec3 direction, float reach, int passGroup = -2) const;
  // The nearest triangle on the ray closer than `reach`.
  std::optional<Hit> nearest(glm::vec3 origin, glm::vec3 direction, float reach) const;

  std::size_t size() const { return triangles_.size(); }

 private:
  struct Node {
    glm::vec3 low, high;
    // A leaf holds triangles [first, first + count); an inner node has
    // count 0 and its children at first and first + 1.
    std::uint32_t first = 0, count = 0;
  };
  void build(std::uint32_t at, std::uint32_t first, std::uint32_t count);
  template <class Visit> void walk(glm::vec3 origin, glm::vec3 direction, float& reach, Visit&& visit) const;

  std::vector<Triangle> triangles_;
  std::vector<Node> nodes_;
};

}  // namespace engine
