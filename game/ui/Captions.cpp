/*
 * Puts up the words of sounds as they start. While enabled, it has a listener on the audio
 * service; heard finds the Caption beside the source and works out the seconds, and show fills the
 * line. `left_` is the time remaining: update counts it down, and hide clears it together with the
 * box.
 */
#include "game/ui/Captions.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Caption.h"
#include "game/ui/Settings.h"

namespace game {

void Captions::onEnable() {
  hide();
  auto* audio = scene().findService<engine::Audio>();
  if (!audio) return;
  // The listener tests a handle instead of using `this`, so a call after the component is gone
  // does nothing.
  engine::Ref<Captions> self(this);
  audio->setPlayListener([self](engine::AudioSource& source) {
    if (self) self->heard(source);
  });
}

void Captions::onDisable() {
  if (auto* audio = scene().findService<engine::Audio>()) audio->setPlayListener(nullptr);
  hide();
}

void Captions::update() {
  if (left_ <= 0) return;
  left_ -= clock().unscaledDeltaTime();
  if (left_ <= 0) hide();
}

void Captions::show(const std::string& text, float seconds) {
  if (!settingOn(scene(), Setting::Captions)) return;
  left_ = std::max(seconds, minSeconds);
  line->setText(text);
  box->setActive(true);
  scene().trace().emit("caption", {{"text", text}});
}

std::string Captions::current() const { return box && box->activeSelf() ? line->text() : std::string(); }

// A sound plays for its clip's length at its pitch.
void Captions::heard(engine::AudioSource& source) {
  auto* caption = source.object().getComponent<Caption>();
  if (!caption || !caption->enabled()) return;
  auto clip = source.loadClip();
  // A 3 second clip at pitch 1.5 gives 2 seconds. Without a clip, or at a pitch of 0 or less, it
  // gives 0, which show raises to minSeconds.
  float seconds = clip && source.pitch > 0 ? float(clip->length()) / source.pitch : 0.0f;
  show(caption->text, seconds);
}

void Captions::hide() {
  left_ = 0;
  if (box) box->setActive(false);
}

void Captions::registerType(engine::TypeRegistry& r) {
  r.add<Captions>("Captions")
      .field("box", &Captions::box)
      .field("line", &Captions::line)
      .field("minSeconds", &Captions::minSeconds);
}

}  // namespace game
