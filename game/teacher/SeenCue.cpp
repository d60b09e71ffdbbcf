/*
 * Signals a sighting with a sound, an optional rumble and fading edges. A call to show restarts
 * the clock and activates the object; update then fades the edges and deactivates it once duration
 * has passed, so a call in mid-fade starts the cue afresh.
 */
#include "game/teacher/SeenCue.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Settings.h"

namespace game {

namespace {

constexpr float kFlashAlpha = 0.7f;
constexpr float kRumbleStrength = 0.8f;
constexpr float kRumbleSeconds = 0.4f;

}  // namespace

void SeenCue::show() {
  elapsed_ = 0;
  object().setActive(true);
  if (mark) mark->setActive(true);
  object().get<engine::AudioSource>().play();
  if (settingOn(scene(), Setting::Vibration)) scene().input().rumble(kRumbleStrength, kRumbleSeconds);
  flash(kFlashAlpha);
}

void SeenCue::update() {
  elapsed_ += clock().deltaTime();
  // A duration of zero fails here, before the division; halfway through a longer one alpha is
  // 0.35.
  if (elapsed_ < duration) {
    flash(kFlashAlpha * (1 - elapsed_ / duration));
    return;
  }
  if (mark) mark->setActive(false);
  object().setActive(false);
}

void SeenCue::flash(float alpha) {
  for (auto& edge : edges) edge->color.a = alpha;
}

void SeenCue::registerType(engine::TypeRegistry& r) {
  r.add<SeenCue>("SeenCue")
      .field("mark", &SeenCue::mark)
      .field("edges", &SeenCue::edges)
      .field("duration", &SeenCue::duration);
}

}  // namespace game
