#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

namespace game {

// Plays the audio source on its object once per stride while the object
// walks: the steps follow the ground covered, so a sprint quickens them, a
// crouch slows them, and they end the moment it stands. The first step
// sounds as a walk begins. A character controller on the object keeps the
// steps on the ground (none in a jump). A move faster than `maxSpeed` is a
// jump cut (a teleport, a placement on a marker), not a walk. Steps count
// scaled game time, so a paused game takes none.
class Footsteps : public engine::Component {
 public:
  float stride = 1.2f;     // metres of ground between two steps
  float maxSpeed = 12.0f;  // metres per second

  void start() override;
  void update() override;
  static void registerType(engine::TypeRegistry& r);

 private:
  bool walking(float moved, float dt) const;

  engine::Ref<engine::AudioSource> sound_;
  engine::Ref<engine::CharacterController> feet_;  // may be empty
  engine::Vec3 last_{0};
  float sinceStep_ = 0;  // metres since the last step
};

}  // namespace game
