/*
 * Finds the material a renderer draws with, keeps it cached, and lists the renderer with its scene
 * while it is enabled. The cache is checked against the file name, so a change to the `material`
 * field takes effect at the next sharedMaterial() call. The registered check makes the same call,
 * so a file that passes is already loaded when drawing starts.
 */
#include "engine/core/MeshRenderer.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/Material.h"
#include "engine/core/LiveList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

Material& MeshRenderer::sharedMaterial() {
  if (material_ && loadedFrom_ == material.path) return *material_;
  // A load that throws leaves material_ and loadedFrom_ as they were, so the next call tries the
  // file again.
  material_ = material.empty() ? std::make_shared<Material>() : Material::load(scene().content(), material.path);
  loadedFrom_ = material.path;
  return *material_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  material_ = m ? std::move(m) : std::make_shared<Material>();
  // Recording the current path lets the material given here pass as the loaded one until
  // `material` names another file.
  loadedFrom_ = material.path;
}

void MeshRenderer::onEnable() { liveList<MeshRenderer>(scene()).live(*this, true); }

void MeshRenderer::onDisable() { liveList<MeshRenderer>(scene()).live(*this, false); }

bool MeshRenderer::isBuiltinMesh(std::string_view name) {
  constexpr std::string_view kBuiltin[] = {"box", "plane", "sphere", "capsule", "cylinder"};
  return std::find(std::begin(kBuiltin), std::end(kBuiltin), name) != std::end(kBuiltin);
}

void MeshRenderer::registerType(TypeRegistry& r) {
  r.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material)
      .check([](MeshRenderer& m) -> std::string {
        if (!isBuiltinMesh(m.mesh) && !m.scene().content().exists(m.mesh))
          return "mesh '" + m.mesh +
                 "' is neither a built-in shape (box, plane, sphere, capsule, cylinder) nor a "
                 "content file";
        // A broken material file is a load error, not a surprise at the
        // first frame drawn.
        try {
          m.sharedMaterial();
        } catch (const ContentError& e) {
          return e.what();
        }
        return "";
      });
}

}  // namespace engine
