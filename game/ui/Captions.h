#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

// The caption line at the bottom of the screen, above the controls. While
// the Captions setting is on, every sound with a Caption beside it puts its
// words up in the frame it starts, for as long as it plays and at least
// `minSeconds`; a newer caption replaces the one up, so two never overlap.
// It counts real time, as the sound does: a paused game neither holds nor
// quickens it. Whatever the volume, captions keep in step with the sound.
// Traced as `caption` each time one goes up.
class Captions : public engine::Component {
 public:
  engine::Ref<engine::Object> box;  // shown while a caption is up
  engine::Ref<engine::Text> line;
  float minSeconds = 1.5f;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Puts `text` up for `seconds` (at least minSeconds), if captions are on.
  void show(const std::string& text, float seconds = 0);
  // The caption up now; empty when none is.
  std::string current() const;

  static void registerType(engine::TypeRegistry& r);

 private:
  void heard(engine::AudioSource& source);
  void hide();

  float left_ = 0;  // seconds the caption up stays
};

}  // namespace game
