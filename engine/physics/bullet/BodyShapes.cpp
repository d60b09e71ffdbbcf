/*
 * Turns a body's Shape list and scale into Bullet shapes, then answers point, normal and capsule
 * queries from those same parts. The constructor sends each Shape through addPart and takes as
 * root either the lone part or a compound over the parts. Parts keep the list's order, so a
 * compound's child number is also the Shape's index. Scale is baked in while building, so a new
 * scale needs a new object.
 */
#include "engine/physics/bullet/BodyShapes.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/bullet/BulletMath.h"

namespace engine {
namespace {

// Hulls grow by their margin in Bullet's contact tests; a small one keeps
// them close to the points given.
constexpr btScalar kHullMargin = 0.01f;

}  // namespace

// Bullet's array keeps pointers into the two vectors, so they must be filled before it is set up
// and not resized while the triangle shape lives.
struct BodyShapes::Mesh {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

BodyShapes::BodyShapes(const std::vector<Shape>& shapes, glm::vec3 scale) {
  for (const Shape& shape : shapes) addPart(shape, scale);
  // A shape off the body's origin, such as a sphere at (0, 1, 0), needs a compound to hold its
  // offset. Hulls and meshes have their centre added to their points, so a lone one passes here.
  const bool single = parts_.size() == 1 && parts_[0].center.isZero();
  if (single) {
    root_ = parts_[0].shape.get();
    return;
  }
  compound_ = std::make_unique<btCompoundShape>(true, int(parts_.size()));
  for (const Part& part : parts_) {
    compound_->addChildShape(btTransform(btQuaternion::getIdentity(), part.center), part.shape.get());
  }
  root_ = compound_.get();
}

// Defaulted here because destroying mesh_ needs the complete Mesh type.
BodyShapes::~BodyShapes() = default;

void BodyShapes::addPart(const Shape& shape, glm::vec3 scale) {
  // Sizes take the scale's magnitude, while the centre keeps its sign so that a mirrored body has
  // its shapes on the other side.
  const glm::vec3 s = glm::abs(scale);
  Part part{nullptr, toBt(shape.center * scale)};
  if (auto* box = std::get_if<BoxShape>(&shape.geometry)) {
    part.shape = std::make_unique<btBoxShape>(toBt(box->halfExtents * s));
  } else if (auto* sphere = std::get_if<SphereShape>(&shape.geometry)) {
    part.shape = std::make_unique<btSphereShape>(sphere->radius * std::max({s.x, s.y, s.z}));
  } else if (auto* capsule = std::get_if<CapsuleShape>(&shape.geometry)) {
    const float radius = capsule->radius * std::max(s.x, s.z);
    // Bullet wants the length without the caps. Radius 0.5 and height 2 give 1 at scale 1; at
    // scale (3, 1, 1) the radius is 1.5, and 2 - 3 is held at 0, which leaves a sphere.
    const float cylinder = std::max(capsule->height * s.y - 2.0f * radius, 0.0f);
    part.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
  } else if (auto* hull = std::get_if<ConvexHullShape>(&shape.geometry)) {
    auto convex = std::make_unique<btConvexHullShape>();
    for (glm::vec3 p : hull->points) convex->addPoint(toBt((p + shape.center) * scale), false);
    convex->recalcLocalAabb();
    convex->setMargin(kHullMargin);
    // Makes the face planes that contains tests against; without them it would report every point
    // as outside the hull.
    convex->initializePolyhedralFeatures();
    part.shape = std::move(convex);
    part.center = btVector3(0, 0, 0);
  } else {
    const auto& source = std::get<MeshShape>(shape.geometry);
    mesh_ = std::make_unique<Mesh>();
    for (glm::vec3 v : source.vertices) {
      const glm::vec3 p = (v + shape.center) * scale;
      mesh_->vertices.insert(mesh_->vertices.end(), {p.x, p.y, p.z});
    }
    // A mirroring scale turns the winding round; swapping two corners keeps
    // the front side where the mesh had it.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    for (std::size_t i = 0; i < source.indices.size(); i += 3) {
      const int a = int(source.indices[i]);
      int b = int(source.indices[i + 1]);
      int c = int(source.indices[i + 2]);
      // Scale (-1, 1, 1) has a negative product and swaps; (-1, -1, 1) is only a half turn, so its
      // winding stands.
      if (mirrored) std::swap(b, c);
      mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    btIndexedMesh indexed;
    indexed.m_numTriangles = int(mesh_->indices.size() / 3);
    indexed.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
    indexed.m_triangleIndexStride = 3 * sizeof(int);
    indexed.m_numVertices = int(source.vertices.size());
    indexed.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
    indexed.m_vertexStride = 3 * sizeof(btScalar);
    mesh_->array.addIndexedMesh(indexed, PHY_INTEGER);
    // Builds its search tree from the vertices straight away, so the array must be complete by
    // now.
    part.shape = std::make_unique<btBvhTriangleMeshShape>(&mesh_->array, true);
    part.center = btVector3(0, 0, 0);
  }
  parts_.push_back(std::move(part));
}

// The lone case must ignore m_triangleIndex, since for a mesh it is a triangle number.
int BodyShapes::shapeIndex(const btCollisionWorld::LocalShapeInfo* info) const {
  // Bullet names a compound's child in m_triangleIndex; a lone shape is 0.
  if (!compound_ || !info) return 0;
  return std::clamp(info->m_triangleIndex, 0, int(parts_.size()) - 1);
}

bool BodyShapes::contains(int index, const btVector3& point) const {
  const Part& part = parts_.at(std::size_t(index));
  const btVector3 p = point - part.center;
  switch (part.shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(*part.shape).getHalfExtentsWithMargin();
      return std::abs(p.x()) <= h.x() && std::abs(p.y()) <= h.y() && std::abs(p.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: return p.length() <= static_cast<const btSphereShape&>(*part.shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(*part.shape);
      const btScalar half = capsule.getHalfHeight();
      // Nearest point on the capsule's axis. With radius 0.5 and half height 0.5, (0, 0.9, 0) is
      // 0.4 from (0, 0.5, 0) and so inside.
      const btVector3 axisPoint(0, std::clamp(p.y(), -half, half), 0);
      return (p - axisPoint).length() <= capsule.getRadius();
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      const btConvexPolyhedron* polyhedron = static_cast<const btConvexHullShape&>(*part.shape).getConvexPolyhedron();
      if (!polyhedron) return false;
      for (int f = 0; f < polyhedron->m_faces.size(); ++f) {
        const btScalar* plane = polyhedron->m_faces[f].m_plane;
        // Planes face outwards, so being in front of a single one puts the point outside.
        if (plane[0] * p.x() + plane[1] * p.y() + plane[2] * p.z() + plane[3] > 0) return false;
      }
      return polyhedron->m_faces.size() > 0;
    }
    default: return false;
  }
}

std::optional<btVector3> BodyShapes::frontNormal(const btCollisionWorld::LocalShapeInfo* info) const {
  if (!mesh_ || !info) return std::nullopt;
  // Triangle 2 uses entries 6 to 8, so the list must hold at least nine.
  const std::size_t first = std::size_t(info->m_triangleIndex) * 3;
  if (first + 2 >= mesh_->indices.size()) return std::nullopt;
  auto vertex = [&](std::size_t i) {
    const std::size_t at = std::size_t(mesh_->indices[first + i]) * 3;
    return btVector3(mesh_->vertices[at], mesh_->vertices[at + 1], mesh_->vertices[at + 2]);
  };
  const btVector3 v0 = vertex(0);
  // Not unit length. The corners are already scaled and rewound, so the normal fits the mirrored
  // or stretched mesh.
  return (vertex(1) - v0).cross(vertex(2) - v0);
}

// `center` is written only on success, and the capsule stays owned by its part.
const btCapsuleShape* BodyShapes::capsule(int index, btVector3& center) const {
  if (index < 0 || index >= int(parts_.size())) return nullptr;
  const Part& part = parts_[std::size_t(index)];
  if (part.shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return nullptr;
  center = part.center;
  return static_cast<const btCapsuleShape*>(part.shape.get());
}

}  // namespace engine
