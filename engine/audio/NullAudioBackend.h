#pragma once
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Makes no sound and keeps time only: a voice ends when its clip would have
// ended at its pitch, a looping one goes round. Headless runs and machines
// without a sound device use it.
class NullAudioBackend : public AudioBackend {
 public:
  VoiceId createVoice() override;
  void destroyVoice(VoiceId v) override;
  void setClip(VoiceId v, std::shared_ptr<const AudioClip> clip) override;
  void setSettings(VoiceId v, const VoiceSettings& s) override;
  void setMotion(VoiceId, glm::vec3, glm::vec3) override {}
  void setListener(const ListenerPose&) override {}
  void play(VoiceId v) override;
  void pause(VoiceId v) override;
  void stop(VoiceId v) override;
  bool isPlaying(VoiceId v) const override;
  double time(VoiceId v) const override;
  void update(float dt) override;

 private:
  struct Voice {
    double length = 0;  // seconds
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    double time = 0;
  };
  Voice& voice(VoiceId v);
  const Voice& voice(VoiceId v) const;
  void advance(Voice& v, float dt);

  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace engine
