#pragma once
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Owns the voices of a run and keeps their rules, whatever the backend:
//  - play() starts from the beginning; isPlaying() is true from then until an
//    update finds the clip played out, or until stop() or pause().
//  - A voice with no clip plays silence: isPlaying() is true until the next
//    update. That is no error.
//  - The global pause holds every voice at once. A voice played while it
//    holds counts as playing but is silent and its time stands still; lifting
//    the pause lets every held voice go on where it stood.
//  - Changing a voice's clip stops it.
// Velocities for the Doppler effect come from how far sources and the
// listener moved since the last update.
class AudioMixer {
 public:
  explicit AudioMixer(std::unique_ptr<AudioBackend> backend);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  VoiceId addVoice();
  void removeVoice(VoiceId v);
  void setClip(VoiceId v, std::shared_ptr<const AudioClip> clip);
  void setSettings(VoiceId v, const VoiceSettings& s);
  void setPosition(VoiceId v, glm::vec3 position);
  void setListener(glm::vec3 position, glm::quat rotation);

  void play(VoiceId v);
  void stop(VoiceId v);
  // Pauses one voice; unPause lets it go on where it stood.
  void pause(VoiceId v);
  void unPause(VoiceId v);
  bool isPlaying(VoiceId v) const;
  // Seconds into the clip; 0 when stopped.
  double time(VoiceId v) const;

  // The player's two volumes, 0..1 each: a voice sounds at its own volume
  // times the gain of its kind. At 0 it is silent but plays on as ever, so
  // whatever follows the sound (its end, isPlaying) keeps in step.
  void setGains(float music, float effects);
  float musicGain() const { return musicGain_; }
  float effectsGain() const { return effectsGain_; }

  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // Advances by `dt` real seconds: the global pause does not depend on the
  // game's time scale, and neither does sound.
  void update(float dt);

 private:
  enum class State { Stopped, Playing, Paused };
  struct Voice {
    State state = State::Stopped;
    std::shared_ptr<const AudioClip> clip;  // kept alive while the voice holds it
    glm::vec3 position{0.0f};
    glm::vec3 lastPosition{0.0f};
    bool placed = false;     // the first position gives no velocity
    VoiceSettings settings;  // as the source set them, before the gains
  };
  void sendSettings(VoiceId id, const Voice& v);
  Voice& voice(VoiceId v);
  const Voice& voice(VoiceId v) const;
  void noticeEnds();
  void updateMotion(VoiceId id, Voice& v, float dt);
  void updateListener(float dt);

  std::unique_ptr<AudioBackend> backend_;
  std::map<VoiceId, Voice> voices_;
  bool paused_ = false;
  float musicGain_ = 1.0f, effectsGain_ = 1.0f;
  ListenerPose listener_;
  glm::vec3 listenerLast_{0.0f};
  bool listenerPlaced_ = false;
};

}  // namespace engine
