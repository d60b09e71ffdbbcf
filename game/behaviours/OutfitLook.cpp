/*
 * Dresses the body by recolouring its own material copies and switching accessory children on or
 * off. The stored outfit at start and later calls to wear take the same path, with paint applying
 * each colour.
 */
#include "game/behaviours/OutfitLook.h"

#include "engine/content/Material.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "game/gameplay/Outfits.h"

namespace game {

void OutfitLook::start() { wear(outfits::worn(scene().store())); }

void OutfitLook::wear(int index) {
  const outfits::Outfit& o = outfits::at(index);
  paint(shirt, o.shirt);
  paint(trousers, o.trousers);
  // Without a cap its colour stays as it was, since Cap and Peak are hidden below.
  if (o.cap) paint(cap, o.capColor);
  if (o.jacket) paint(jacket, o.jacketColor);
  object().child("Cap").setActive(o.cap);
  object().child("Peak").setActive(o.cap);
  object().child("Glasses").setActive(o.glasses);
  object().child("Jacket").setActive(o.jacket);
}

void OutfitLook::paint(const engine::Asset& material, const engine::Vec4& color) {
  std::shared_ptr<engine::Material>& own = own_[material.path];
  // The reference fills the map slot, so each material path is copied once and later calls only
  // recolour.
  if (!own) {
    own = std::make_shared<engine::Material>(*engine::Material::load(scene().content(), material.path));
    // Includes inactive children, because wear paints before showing them and this swap happens
    // only once.
    for (engine::MeshRenderer* r : object().getComponentsInChildren<engine::MeshRenderer>(true))
      if (r->material.path == material.path) r->setSharedMaterial(own);
  }
  own->color = color;
}

void OutfitLook::registerType(engine::TypeRegistry& r) {
  r.add<OutfitLook>("OutfitLook")
      .field("shirt", &OutfitLook::shirt)
      .field("trousers", &OutfitLook::trousers)
      .field("cap", &OutfitLook::cap)
      .field("jacket", &OutfitLook::jacket)
      .op("wear", &OutfitLook::wear);
}

}  // namespace game
