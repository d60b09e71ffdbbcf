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
  horizontalDelta = input_->lookX * sensitivityX * dt;
  rotationX += horizontalDelta;
  rotationY = std::clamp(rotationY + input_->lookY * sensitivityY * dt, minimumY, maximumY);
  if (input_->lookX != 0 || input_->lookY != 0) playerMovedTime = static_cast<float>(clock().time());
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
      .field("minimumY", &Look::minimumY)
      .field("maximumY", &Look::maximumY)
      .field("recoilReturnSpeed", &Look::recoilReturnSpeed)
      .check([](Look& l) -> std::string {
        return l.minimumY <= l.maximumY ? "" : "minimumY must not exceed maximumY";
      });
}

}  // namespace kit
