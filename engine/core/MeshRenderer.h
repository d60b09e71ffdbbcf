#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/Component.h"

namespace engine {

class Material;

// Draws a mesh at its object's pose with a material. The mesh is a
// built-in shape ("box", "plane", "sphere", "capsule", "cylinder") or a
// content-relative mesh file.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Asset material;  // empty: a plain white material of this renderer's own

  // The material this renderer draws with, loaded from `material` on first
  // use (and again if `material` names another file). Renderers naming the
  // same file share it. Throws ContentError when the file is bad.
  Material& sharedMaterial();
  // Draws with `m` from now on, shared with whoever else holds it.
  void setSharedMaterial(std::shared_ptr<Material> m);

  static bool isBuiltinMesh(std::string_view name);
  // The renderer draws the live ones (liveList<MeshRenderer>).
  void onEnable() override;
  void onDisable() override;
  static void registerType(TypeRegistry& r);

 private:
  std::shared_ptr<Material> material_;
  std::string loadedFrom_;
};

}  // namespace engine
