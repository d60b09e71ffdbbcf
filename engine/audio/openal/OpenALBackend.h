#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Real positional sound through OpenAL Soft: one source per voice, the
// listener fixed at the origin and every source placed in the listener's
// frame (see hearFrom), distance attenuation by OpenAL (logarithmic =
// inverse clamped, linear = linear clamped, from min to max distance).
// Stereo clips are not panned. Only one thread may use a backend.
class Log;

class OpenALBackend : public AudioBackend {
 public:
  struct Opened {
    std::unique_ptr<OpenALBackend> backend;
    std::string error;  // one line for the log when `backend` is null
  };
  // The default output device. Without one the caller runs silent on a
  // NullAudioBackend.
  static Opened open();
  // The default output device, or, without one, a NullAudioBackend and the
  // reason as one line of the log.
  static std::unique_ptr<AudioBackend> openOrSilent(Log& log);
  // Mixes into memory instead of a device: sound advances only through
  // render(), so what comes out is exact and repeatable.
  static Opened openLoopback(int sampleRate);

  ~OpenALBackend() override;
  OpenALBackend(const OpenALBackend&) = delete;
  OpenALBackend& operator=(const OpenALBackend&) = delete;

  VoiceId createVoice() override;
  void destroyVoice(VoiceId v) override;
  void setClip(VoiceId v, std::shared_ptr<const AudioClip> clip) override;
  void setSettings(VoiceId v, const VoiceSettings& s) override;
  void setMotion(VoiceId v, glm::vec3 position, glm::vec3 velocity) override;
  void setListener(const ListenerPose& pose) override;
  void play(VoiceId v) override;
  void pause(VoiceId v) override;
  void stop(VoiceId v) override;
  bool isPlaying(VoiceId v) const override;
  double time(VoiceId v) const override;
  void update(float dt) override;

  // Loopback only: mixes `frames` frames of stereo, interleaved left, right.
  std::vector<float> render(int frames);

 private:
  struct Impl;
  explicit OpenALBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
