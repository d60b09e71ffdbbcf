/*
 * Keeps the enabled sources and listeners and drives the mixer once per frame. Components add and
 * remove themselves; lateUpdate() then passes on the listener's pose, syncs the sources and
 * advances the mixer, in that order, so velocities and playback use this frame's positions and
 * settings.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"

namespace engine {

Audio::Audio(Scene& scene, std::unique_ptr<AudioBackend> backend) : scene_(scene), mixer_(std::move(backend)) {}

Object* Audio::listenerObject() const {
  for (const Ref<AudioListener>& l : listeners_)
    if (l && l->isActiveAndEnabled()) return &l->object();
  Camera* camera = Camera::main(scene_);
  return camera ? &camera->object() : nullptr;
}

void Audio::add(AudioSource& s) {
  // Adding a source twice keeps one entry, so it is synced once per frame.
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.emplace_back(&s);
}

void Audio::remove(AudioSource& s) {
  // Also sweeps out references that have become empty.
  std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r == &s; });
}

void Audio::add(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.emplace_back(&l);
}

void Audio::remove(AudioListener& l) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r == &l; });
}

void Audio::lateUpdate(float) {
  if (Object* ears = listenerObject()) mixer_.setListener(ears->transform().position(), ears->transform().rotation());
  // Each sync runs in its own guard call, labelled with its source, because loading a changed clip
  // can throw.
  for (const Ref<AudioSource>& r : sources_)
    if (AudioSource* s = r.get()) scene_.guard(s, "audio", [&] { s->sync(); });
  mixer_.update(scene_.clock().unscaledDeltaTime());
}

void installAudio(Scene& scene, std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  scene.addService(std::make_unique<Audio>(scene, std::move(backend)));
}

}  // namespace engine
