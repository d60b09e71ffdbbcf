#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Image;
class TypeRegistry;
}  // namespace engine

namespace game {

// What tells the player the teacher has just seen them: the cue's object
// turns on with a red flash at the screen's edges (its `edges`, fading
// out), the sting of the audio source on its object, a pad rumble, and the
// exclamation mark over her (`mark`), then turns off again.
class SeenCue : public engine::Component {
 public:
  engine::Ref<engine::Object> mark;
  std::vector<engine::Ref<engine::Image>> edges;
  // How long the cue stays, in seconds of game time.
  float duration = 1.5f;

  // Starts the cue, or starts it over while it shows.
  void show();
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  void flash(float alpha);

  float elapsed_ = 0;
};

}  // namespace game
