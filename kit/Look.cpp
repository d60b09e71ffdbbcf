/*
 * Adds up joystick and mouse motion into yaw and pitch angles, then builds the pivot's rotation
 * from them. Recoil is kept apart from those angles and decays on its own, so the player's aim is
 * unchanged once the kick has gone. The quaternions are refreshed in third person too, but the
 * transform is then left alone.
 */
#include "kit/Look.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "kit/InputState.h"

namespace kit {

void Look::start() {
  engine::Object* player = scene().findWithTag("Player");
  if (!player) throw engine::ContentError("Look on '" + object().path() + "': no object tagged Player");
  input_ = &player->get<InputState>();
  rotationX = transform().eulerAngles().y;
}

void Look::update() {
  const float dt = clock().deltaTime();
  if (dt <= 0) return;
  input_->refresh();
  const InputState& in = *input_;
  // The joystick gives a rate and needs dt; mouse motion is already a distance for the frame. By
  // default, full deflection for 0.02 s turns 3 degrees, as do 12 pixels of mouse.
  horizontalDelta = (in.lookX * sensitivityX * dt + in.mouseLookX * mouseDegreesPerPixel) * sensitivityScale;
  rotationX += horizontalDelta;
  float pitch = (in.lookY * sensitivityY * dt + in.mouseLookY * mouseDegreesPerPixel) * sensitivityScale;
  // The limits apply before recoil is added, so a kick can carry the view past maximumY.
  rotationY = std::clamp(rotationY + pitch, minimumY, maximumY);
  if (in.lookX != 0 || in.lookY != 0 || in.mouseLookX != 0 || in.mouseLookY != 0)
    playerMovedTime = static_cast<float>(clock().time());
  recoilX = engine::moveTowards(recoilX, 0, recoilReturnSpeed * dt);
  recoilY = engine::moveTowards(recoilY, 0, recoilReturnSpeed * dt);
  xQuaternion = engine::angleAxis(rotationX + recoilX, engine::kUp);
  yQuaternion = engine::angleAxis(-(rotationY + recoilY), engine::kRight);
  if (!thirdPerson) transform().setRotation(originalRotation * xQuaternion * yQuaternion);
}

void Look::registerType(engine::TypeRegistry& r) {
  r.add<Look>("Look")
      .field("sensitivityX", &Look::sensitivityX)
      .field("sensitivityY", &Look::sensitivityY)
      .field("mouseDegreesPerPixel", &Look::mouseDegreesPerPixel)
      .field("sensitivityScale", &Look::sensitivityScale)
      .field("minimumY", &Look::minimumY)
      .field("maximumY", &Look::maximumY)
      .field("recoilReturnSpeed", &Look::recoilReturnSpeed)
      .check(
          [](Look& l) -> std::string { return l.minimumY <= l.maximumY ? "" : "minimumY must not exceed maximumY"; });
}

}  // namespace kit
