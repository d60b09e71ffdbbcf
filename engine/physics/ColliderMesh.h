#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/physics/Shape.h"

namespace engine {

class Content;

// The collision geometry of a mesh named as a MeshRenderer names it: a
// built-in shape ("box", "plane", "sphere", "capsule", "cylinder", each of
// the renderer's size) or a content mesh file {"positions": [[x, y, z],
// ...], "indices": [a, b, c, ...], ...}, whose triangles face the way the
// renderer draws them. Loaded once per name.
class ColliderMesh {
 public:
  // Throws a ContentError naming the file and the place in it.
  static std::shared_ptr<const ColliderMesh> load(Content& content, const std::string& mesh);

  // The built-in shapes are solids either way; a file's mesh is its
  // triangles or, convex, their hull.
  Shape shape(bool convex) const;

 private:
  static std::shared_ptr<const ColliderMesh> builtin(const std::string& name);
  static std::shared_ptr<const ColliderMesh> fromFile(Content& content, const std::string& file);

  std::optional<Shape> solid_;
  MeshShape triangles_;
};

}  // namespace engine
