#pragma once
#include "engine/core/Object.h"

namespace game {

// Spins its object about the world vertical axis at 100°/s of game time,
// keeping its starting tilt.
class Rotate : public engine::Component {
 public:
  void start() override;
  void update() override;
  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Vec3 angle{0};
};

}  // namespace game
