/*
 * Keeps a record for each voice and drives the backend from it. The recorded state is what was
 * asked for, so during the global pause a voice can be Playing here while the backend holds it.
 * Positions are only stored when set; update turns them into velocities, sends them, advances the
 * backend and then looks for voices that ran out. Apart from removeVoice, the public calls that
 * take a voice id throw std::invalid_argument when it is unknown.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// Moving 2 m in 0.5 s gives 4 m/s; a dt of 0 gives no velocity instead of a division by zero.
glm::vec3 velocity(glm::vec3 from, glm::vec3 to, float dt) { return dt > 0 ? (to - from) / dt : glm::vec3(0.0f); }
}  // namespace

AudioMixer::AudioMixer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) throw std::invalid_argument("AudioMixer needs a backend");
}

AudioMixer::~AudioMixer() {
  for (auto& [id, v] : voices_) backend_->destroyVoice(id);
}

VoiceId AudioMixer::addVoice() {
  VoiceId id = backend_->createVoice();
  voices_[id] = Voice{};
  return id;
}

void AudioMixer::removeVoice(VoiceId v) {
  // Erasing an unknown id returns 0, so a second removal does not reach the backend.
  if (voices_.erase(v)) backend_->destroyVoice(v);
}

void AudioMixer::setClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  Voice& v = voice(id);
  // Setting the same clip again must not interrupt a voice that is playing it.
  if (clip == v.clip) return;
  // The backend takes a new clip only while the voice is stopped.
  stop(id);
  v.clip = std::move(clip);
  backend_->setClip(id, v.clip);
}

void AudioMixer::setSettings(VoiceId id, const VoiceSettings& s) {
  Voice& v = voice(id);
  v.settings = s;
  sendSettings(id, v);
}

void AudioMixer::sendSettings(VoiceId id, const Voice& v) {
  // The gain goes into a copy, so repeated sends do not compound: volume 0.8 at gain 0.5 sends 0.4
  // each time.
  VoiceSettings s = v.settings;
  s.volume *= s.music ? musicGain_ : effectsGain_;
  backend_->setSettings(id, s);
}

void AudioMixer::setGains(float music, float effects) {
  musicGain_ = std::clamp(music, 0.0f, 1.0f);
  effectsGain_ = std::clamp(effects, 0.0f, 1.0f);
  for (auto& [id, v] : voices_) sendSettings(id, v);
}

void AudioMixer::setPosition(VoiceId id, glm::vec3 position) {
  Voice& v = voice(id);
  v.position = position;
  if (!v.placed) v.lastPosition = position;
  v.placed = true;
}

void AudioMixer::setListener(glm::vec3 position, glm::quat rotation) {
  listener_.position = position;
  listener_.rotation = rotation;
  if (!listenerPlaced_) listenerLast_ = position;
  listenerPlaced_ = true;
}

void AudioMixer::play(VoiceId id) {
  Voice& v = voice(id);
  // The backend's play would resume a paused voice and may not be called on a playing one;
  // stopping first rewinds in both cases.
  backend_->stop(id);
  v.state = State::Playing;
  if (!paused_) backend_->play(id);
}

void AudioMixer::stop(VoiceId id) {
  voice(id).state = State::Stopped;
  backend_->stop(id);
}

void AudioMixer::pause(VoiceId id) {
  Voice& v = voice(id);
  if (v.state != State::Playing) return;
  v.state = State::Paused;
  backend_->pause(id);
}

void AudioMixer::unPause(VoiceId id) {
  Voice& v = voice(id);
  if (v.state != State::Paused) return;
  v.state = State::Playing;
  // Under the global pause only the state changes, and setPaused starts the voice when the pause
  // lifts.
  if (!paused_) backend_->play(id);
}

bool AudioMixer::isPlaying(VoiceId v) const { return voice(v).state == State::Playing; }

double AudioMixer::time(VoiceId v) const { return voice(v).state == State::Stopped ? 0.0 : backend_->time(v); }

void AudioMixer::setPaused(bool paused) {
  if (paused == paused_) return;
  // A voice that ran out since the last update must not start over when
  // the pause lifts.
  if (paused) noticeEnds();
  paused_ = paused;
  for (auto& [id, v] : voices_) {
    // Voices paused one by one are skipped, so lifting the global pause does not wake them.
    if (v.state != State::Playing) continue;
    if (paused_) backend_->pause(id);
    else backend_->play(id);
  }
}

void AudioMixer::update(float dt) {
  updateListener(dt);
  for (auto& [id, v] : voices_) updateMotion(id, v, dt);
  backend_->update(dt);
  if (!paused_) noticeEnds();  // held voices count as playing
}

void AudioMixer::noticeEnds() {
  // Must run only while the backend is not held: a held voice does not play there and would be
  // marked Stopped. That is why setPaused calls this before it pauses the voices.
  for (auto& [id, v] : voices_)
    if (v.state == State::Playing && !backend_->isPlaying(id)) v.state = State::Stopped;
}

void AudioMixer::updateMotion(VoiceId id, Voice& v, float dt) {
  backend_->setMotion(id, v.position, velocity(v.lastPosition, v.position, dt));
  v.lastPosition = v.position;
}

void AudioMixer::updateListener(float dt) {
  listener_.velocity = velocity(listenerLast_, listener_.position, dt);
  listenerLast_ = listener_.position;
  backend_->setListener(listener_);
}

AudioMixer::Voice& AudioMixer::voice(VoiceId v) {
  auto it = voices_.find(v);
  if (it == voices_.end()) throw std::invalid_argument("no audio voice " + std::to_string(v));
  return it->second;
}

// The cast is harmless because the lookup changes nothing.
const AudioMixer::Voice& AudioMixer::voice(VoiceId v) const { return const_cast<AudioMixer*>(this)->voice(v); }

}  // namespace engine
