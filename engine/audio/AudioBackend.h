#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/VoiceSettings.h"

namespace engine {

class AudioClip;

// A voice of a backend; 0 is never a voice.
using VoiceId = std::uint32_t;

// Where the ears are, in world space (metres, metres per second).
struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocity{0.0f};
};

// What makes sound: a device, or nothing that keeps time. The mixer drives
// it and keeps the rules (global pause, when a voice counts as playing);
// a backend only does as it is told.
//
// A voice is stopped (at its start), playing, or paused (where it stood).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId v) = 0;
  // Only called while the voice is stopped. Null: the voice plays silence
  // that ends at once.
  virtual void setClip(VoiceId v, std::shared_ptr<const AudioClip> clip) = 0;
  virtual void setSettings(VoiceId v, const VoiceSettings& s) = 0;
  virtual void setMotion(VoiceId v, glm::vec3 position, glm::vec3 velocity) = 0;
  virtual void setListener(const ListenerPose& pose) = 0;

  // A stopped voice starts from the beginning, a paused one goes on where it
  // stood. Not called on a playing voice.
  virtual void play(VoiceId v) = 0;
  virtual void pause(VoiceId v) = 0;
  // Ends the voice and rewinds it.
  virtual void stop(VoiceId v) = 0;
  // True while playing; the end of a clip that does not loop is noticed by
  // the next update at the latest.
  virtual bool isPlaying(VoiceId v) const = 0;
  // Seconds into the clip.
  virtual double time(VoiceId v) const = 0;

  // `dt` real seconds have passed.
  virtual void update(float dt) = 0;
};

}  // namespace engine
