#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

class AudioListener;
class AudioSource;
class Object;
class Scene;

// The sound of a run: owns the mixer, hands it every live source's settings
// and position and the listener's pose each frame, then lets it advance by
// the frame's real time (sound ignores the time scale; only the global pause
// holds it). It lives as long as the run, so the global pause holds across
// scene loads.
class Audio : public Service {
 public:
  static constexpr const char* kServiceName = "audio";
  Audio(Scene& scene, std::unique_ptr<AudioBackend> backend);

  AudioMixer& mixer() { return mixer_; }

  // The global pause: every source falls silent at once and stands where it
  // is; sources played meanwhile wait for it too. Lifting it lets them all
  // go on. Not stored anywhere: each run starts with sound on.
  void setPaused(bool paused) { mixer_.setPaused(paused); }
  bool paused() const { return mixer_.paused(); }
  // The player's music and effects volumes, 0..1.
  void setGains(float music, float effects) { mixer_.setGains(music, effects); }

  // Whose pose the listener takes: the first live AudioListener's object,
  // else the main camera's; null when there is neither (the listener stays
  // where it was).
  Object* listenerObject() const;

  // Hears every source that starts to play, inside the call that starts it,
  // whatever the volume or the pause: the game captions its sounds here.
  // One listener at a time; null for none.
  void setPlayListener(std::function<void(AudioSource&)> f) { playListener_ = std::move(f); }
  void played(AudioSource& s) {
    if (playListener_) playListener_(s);
  }

  void add(AudioSource& s);
  void remove(AudioSource& s);
  void add(AudioListener& l);
  void remove(AudioListener& l);

  void lateUpdate(float dt) override;

 private:
  Scene& scene_;
  AudioMixer mixer_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  std::function<void(AudioSource&)> playListener_;
};

// Adds the audio service to a run. Null backend: a NullAudioBackend, as
// headless runs have.
void installAudio(Scene& scene, std::unique_ptr<AudioBackend> backend = nullptr);

}  // namespace engine
