/*
 * Pulls the view in along its line to the head, then aims it beside the head so that the head
 * lands off centre. Each late update starts from the position it finds and keeps nothing between
 * frames.
 */
#include "game/camera/FrameHead.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Ui.h"

namespace game {

void FrameHead::lateUpdate() {
  if (!head || !panel || !panel->activeInHierarchy()) return;
  engine::Transform& t = transform();
  const engine::Vec3 h = head->transform().position();
  engine::Vec3 away = t.position() - h;
  const float far = glm::length(away);
  if (far < 1e-3f) return;
  // It only ever shortens: at 3.4 units with a distance of 1.7 the offset is halved. The direction
  // stays the same, so away and far still serve below.
  if (far > distance) t.setPosition(h + away * (distance / far));
  const engine::Vec3 toHead = -away / far;
  const engine::Vec3 right = glm::normalize(glm::cross(engine::kUp, toHead));
  const engine::Vec3 up = glm::cross(toHead, right);
  // Looking past the head by the picture's half-extents puts it off centre.
  const engine::Camera* cam = object().getComponent<engine::Camera>();
  const float tanHalf = std::tan(glm::radians((cam ? cam->fieldOfView : 60.0f) / 2));
  const engine::Vec2 screen = scene().service<engine::Ui>().screenSize();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  // With screenX 0.27 the aim moves right by 0.23 * 2 = 0.46 of the half-width, which leaves the
  // head left of centre.
  const engine::Vec3 look = toHead + right * ((0.5f - screenX) * 2 * tanHalf * aspect) -
                            up * ((0.5f - screenY) * 2 * tanHalf);
  t.setRotation(engine::lookRotation(glm::normalize(look), engine::kUp));
}

void FrameHead::registerType(engine::TypeRegistry& r) {
  r.add<FrameHead>("FrameHead")
      .field("head", &FrameHead::head)
      .field("panel", &FrameHead::panel)
      .field("distance", &FrameHead::distance)
      .field("screenX", &FrameHead::screenX)
      .field("screenY", &FrameHead::screenY);
}

}  // namespace game
