#include "game/camera/ClearView.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {

// The swings tried, nearest first, in degrees about the vertical.
constexpr std::array<float, 8> kSwings = {0, 45, -45, 90, -90, 135, -135, 180};
// Down from a view to the floor beneath it: rooms are at most this high.
constexpr float kFloorDepth = 10.0f;
// The fractions of its way a blocked view tries, farthest first.
constexpr std::array<float, 4> kSteps = {1.0f, 0.75f, 0.5f, 0.3f};

}  // namespace

// A view switched on mid-frame is drawn before its next late update.
void ClearView::onEnable() { follow(); }

void ClearView::lateUpdate() { follow(); }

void ClearView::follow() {
  if (!homed_) {
    home_ = transform().localPosition();
    homeRotation_ = transform().localRotation();
    homed_ = true;
  }
  engine::Object* parent = object().parent();
  if (!parent) return;
  const engine::Vec3 eye = headPoint();
  const engine::Vec3 along = parent->transform().transformPoint(home_) - eye;
  if (glm::length(along) < 1e-4f) return;
  if (floorMask) keepInRoom(eye, along);
  else keepInFront(eye, along);
}

engine::Vec3 ClearView::headPoint() const {
  if (head) return head->transform().position();
  return object().parent()->transform().transformPoint({0, eyeHeight, 0});
}

void ClearView::keepInFront(engine::Vec3 eye, engine::Vec3 along) {
  const float length = glm::length(along);
  // One ray along the middle, run every frame, is enough for a view that
  // films her all the time: the padding keeps the near plane off the wall.
  const auto hit = physics().raycast(eye, along / length, length + padding, static_cast<std::uint32_t>(blockMask));
  const float reach = hit ? std::clamp(hit->distance - padding, 0.0f, length) : length;
  transform().setPosition(eye + along / length * reach);
}

void ClearView::keepInRoom(engine::Vec3 eye, engine::Vec3 along) {
  const float length = glm::length(along);
  const engine::Collider* room = floorUnder(eye);
  float bestReach = -1, bestYaw = 0;
  for (float yaw : kSwings) {
    const engine::Vec3 dir = engine::angleAxis(yaw, engine::kUp) * (along / length);
    const float reach = reachInRoom(eye, dir, length, room);
    if (reach >= length) return place(eye + dir * length, yaw);
    if (reach > bestReach) bestReach = reach, bestYaw = yaw;
  }
  place(eye + engine::angleAxis(bestYaw, engine::kUp) * (along / length) * bestReach, bestYaw);
}

float ClearView::reachInRoom(engine::Vec3 eye, engine::Vec3 dir, float length, const engine::Collider* room) {
  const auto hit = physics().sphereCast(eye, padding, dir, length, static_cast<std::uint32_t>(blockMask));
  const float clear = hit ? hit->distance : length;
  for (float step : kSteps) {
    const float reach = length * step;
    if (reach <= clear && floorUnder(eye + dir * reach) == room) return reach;
  }
  return 0;
}

engine::Physics& ClearView::physics() { return scene().service<engine::Physics>(); }

const engine::Collider* ClearView::floorUnder(engine::Vec3 point) {
  const auto hit = physics().raycast(point, -engine::kUp, kFloorDepth, static_cast<std::uint32_t>(floorMask));
  return hit ? hit->collider : nullptr;
}

void ClearView::place(engine::Vec3 at, float yaw) {
  transform().setPosition(at);
  const engine::Quat parentRotation = object().parent()->transform().rotation();
  transform().setRotation(engine::angleAxis(yaw, engine::kUp) * parentRotation * homeRotation_);
}

void ClearView::registerType(engine::TypeRegistry& r) {
  r.add<ClearView>("ClearView")
      .field("eyeHeight", &ClearView::eyeHeight)
      .field("head", &ClearView::head)
      .field("blockMask", &ClearView::blockMask)
      .field("floorMask", &ClearView::floorMask)
      .field("padding", &ClearView::padding)
      .check([](ClearView& v) -> std::string { return v.padding >= 0 ? "" : "padding must not be negative"; });
}

}  // namespace game
