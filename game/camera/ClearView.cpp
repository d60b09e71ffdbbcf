#include "game/camera/ClearView.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace game {

void ClearView::start() { home_ = transform().localPosition(); }

void ClearView::update() {
  engine::Object* parent = object().parent();
  if (!parent) return;
  const engine::Transform& base = parent->transform();
  const engine::Vec3 eye = base.transformPoint({0, eyeHeight, 0});
  const engine::Vec3 wanted = base.transformPoint(home_);
  const engine::Vec3 along = wanted - eye;
  const float length = glm::length(along);
  if (length < 1e-4f) return;
  // One ray along the middle, run every frame, is enough for a view:
  // the padding keeps the near plane off the wall it meets.
  const auto hit = scene().service<engine::Physics>().raycast(eye, along / length, length + padding,
                                             static_cast<std::uint32_t>(blockMask));
  const float reach = hit ? std::clamp(hit->distance - padding, 0.0f, length) : length;
  transform().setPosition(eye + along / length * reach);
}

void ClearView::registerType(engine::TypeRegistry& r) {
  r.add<ClearView>("ClearView")
      .field("eyeHeight", &ClearView::eyeHeight)
      .field("blockMask", &ClearView::blockMask)
      .field("padding", &ClearView::padding)
      .check([](ClearView& v) -> std::string {
        return v.padding >= 0 ? "" : "padding must not be negative";
      });
}

}  // namespace game
