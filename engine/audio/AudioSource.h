#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;
class AudioClip;
class TypeRegistry;

// A sound at its object's position. Fields may be changed at any time; they
// reach the mixer at play() and once per frame. It stops when it is disabled
// or its object is deactivated. Traced as `audio` on play() and stop().
class AudioSource : public Component {
 public:
  Asset clip;  // content-relative; none plays silence, which is no error
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  // Music plays at the player's music volume, else at the effects volume.
  bool music = false;
  // Plays each time the source becomes live, if it has a clip.
  bool playOnAwake = true;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  Rolloff rolloffMode = Rolloff::Logarithmic;
  float dopplerLevel = 1.0f;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;

  // From the beginning. A source that is not active and enabled logs a line
  // and stays silent.
  void play();
  void stop();
  void pause();
  void unPause();
  // True from play() until the clip has played out or stop(); also while
  // the global pause holds it.
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Hands the fields, the clip and the position to the mixer; the audio
  // service calls it every frame.
  void sync();
  // The clip `clip` names, decoded once per run; null for none. A
  // ContentError naming it when it cannot be decoded.
  std::shared_ptr<const AudioClip> loadClip() const;
  VoiceSettings settings() const;

  static void registerType(TypeRegistry& r);

 private:
  VoiceId voice();
  void trace(const char* op);
  void release();

  Audio* audio_ = nullptr;  // the run's audio, from the first time the source was live
  VoiceId voice_ = 0;
  std::string voiceClip_;  // the path of the clip the voice holds
};

}  // namespace engine
