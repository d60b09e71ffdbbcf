#pragma once
#include <map>

#include "engine/audio/NullAudioBackend.h"

namespace engine {

// Keeps time like the null backend and remembers what the mixer handed on
// last: per voice its settings and motion, and the listener's pose; and
// counts the voices that exist.
class RecordingBackend : public NullAudioBackend {
 public:
  struct Motion {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
  };
  VoiceId createVoice() override {
    ++live;
    return NullAudioBackend::createVoice();
  }
  void destroyVoice(VoiceId v) override {
    --live;
    NullAudioBackend::destroyVoice(v);
  }
  void setSettings(VoiceId v, const VoiceSettings& s) override {
    NullAudioBackend::setSettings(v, s);
    settings[v] = s;
  }
  void setMotion(VoiceId v, glm::vec3 position, glm::vec3 velocity) override { motion[v] = {position, velocity}; }
  void setListener(const ListenerPose& pose) override { listener = pose; }

  int live = 0;  // voices created and not yet destroyed
  std::map<VoiceId, VoiceSettings> settings;
  std::map<VoiceId, Motion> motion;
  ListenerPose listener;
};

}  // namespace engine
