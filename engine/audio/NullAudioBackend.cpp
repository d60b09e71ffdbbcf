/*
 * Keeps playback time for voices without producing sound. Of a clip only its length is stored, and
 * of the settings only pitch and loop. play(), pause() and stop() set the flag that update() reads
 * to decide which voices advance.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// A clip counts as played out this close to its end, so summing float frame
// times never costs an extra frame.
constexpr double kEndSlack = 1e-6;
}  // namespace

VoiceId NullAudioBackend::createVoice() {
  voices_[next_] = Voice{};
  return next_++;
}

void NullAudioBackend::destroyVoice(VoiceId v) { voices_.erase(v); }

void NullAudioBackend::setClip(VoiceId v, std::shared_ptr<const AudioClip> clip) {
  voice(v).length = clip ? clip->length() : 0.0;
}

void NullAudioBackend::setSettings(VoiceId v, const VoiceSettings& s) {
  Voice& vc = voice(v);
  // A negative pitch counts as 0, so time stands still instead of running backwards.
  vc.pitch = std::max(s.pitch, 0.0f);
  vc.loop = s.loop;
}

// Leaves the time alone, so a paused voice continues and a stopped one, rewound by stop(), starts
// at 0.
void NullAudioBackend::play(VoiceId v) { voice(v).playing = true; }

void NullAudioBackend::pause(VoiceId v) { voice(v).playing = false; }

void NullAudioBackend::stop(VoiceId v) {
  Voice& vc = voice(v);
  vc.playing = false;
  vc.time = 0;
}

bool NullAudioBackend::isPlaying(VoiceId v) const { return voice(v).playing; }

double NullAudioBackend::time(VoiceId v) const { return voice(v).time; }

void NullAudioBackend::update(float dt) {
  for (auto& [id, v] : voices_)
    if (v.playing) advance(v, dt);
}

void NullAudioBackend::advance(Voice& v, float dt) {
  // At pitch 2, a frame of 0.25 s moves 0.5 s through the clip.
  v.time += static_cast<double>(dt) * v.pitch;
  if (v.loop && v.length > 0) {
    // Keeps the overshoot: 2.1 s into a 2 s loop becomes 0.1 s. The length test above avoids fmod
    // by zero.
    v.time = std::fmod(v.time, v.length);
  } else if (v.time >= v.length - kEndSlack) {
    // Silence (no clip) ends at the first update, looping or not.
    v.playing = false;
    // Rewinds so the next play() starts from the beginning.
    v.time = 0;
  }
}

NullAudioBackend::Voice& NullAudioBackend::voice(VoiceId v) {
  auto it = voices_.find(v);
  if (it == voices_.end()) throw std::invalid_argument("no audio voice " + std::to_string(v));
  return it->second;
}

const NullAudioBackend::Voice& NullAudioBackend::voice(VoiceId v) const {
  return const_cast<NullAudioBackend*>(this)->voice(v);
}

}  // namespace engine
