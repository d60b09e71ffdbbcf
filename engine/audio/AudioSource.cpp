/*
 * Ties a scene component to one voice of the audio mixer. The voice is made on first need by
 * voice(), kept while the source is disabled, and given back by release() on destruction. Fields
 * travel one way, from the component through sync() to the mixer, and play() syncs before it
 * starts the voice. A nonzero voice_ implies that audio_ is set, and the methods that test only
 * voice_ rely on that.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

// Matches the names exactly, case included. Anything else, a non-string among them, goes to
// r.fail() and leaves `v` as it was.
template <> struct FieldCodec<Rolloff> {
  static std::string expected() { return "\"Logarithmic\" or \"Linear\""; }
  static void read(const nlohmann::json& j, Rolloff& v, FieldReader& r) {
    if (j == "Logarithmic") v = Rolloff::Logarithmic;
    else if (j == "Linear") v = Rolloff::Linear;
    else r.fail(expected(), j);
  }
};

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    scene().log().line("AudioSource on '" + object().path() + "' is not active: nothing plays");
    return;
  }
  // Must come first: it creates the voice and finds audio_ if needed. If the clip cannot be
  // decoded it throws, so nothing is started or traced.
  sync();
  audio_->mixer().play(voice_);
  trace("play");
  audio_->played(*this);
}

// A source that never had a voice has nothing to stop, but the call is still traced.
void AudioSource::stop() {
  if (voice_) audio_->mixer().stop(voice_);
  trace("stop");
}

void AudioSource::pause() {
  if (voice_) audio_->mixer().pause(voice_);
}

// Unlike pause(), this needs a live source, so a disabled one cannot be made to sound again.
void AudioSource::unPause() {
  if (voice_ && isActiveAndEnabled()) audio_->mixer().unPause(voice_);
}

bool AudioSource::isPlaying() const { return voice_ && audio_->mixer().isPlaying(voice_); }

double AudioSource::time() const { return voice_ ? audio_->mixer().time(voice_) : 0.0; }

void AudioSource::onEnable() {
  audio_ = &scene().service<Audio>();
  audio_->add(*this);
  if (playOnAwake && !clip.empty()) play();
}

// The voice is stopped but kept, so enabling the source again reuses it with its clip. A null
// audio_ means there is nothing to undo.
void AudioSource::onDisable() {
  if (!audio_) return;
  audio_->remove(*this);
  if (voice_) audio_->mixer().stop(voice_);
}

void AudioSource::onDestroy() {
  // Leaves the audio service before the voice goes: a sync() after release() would create a new
  // one through voice().
  onDisable();
  release();
}

void AudioSource::sync() {
  VoiceId v = voice();
  AudioMixer& mixer = audio_->mixer();
  // Runs every frame, so the clip is touched only when its path differs from the one the voice was
  // last given.
  if (clip.path != voiceClip_) {
    // A clip that cannot be decoded is reported once; the source plays
    // silence until its clip changes again.
    voiceClip_ = clip.path;
    // Empties the voice before loading, because loadClip() may throw and the previous sound must
    // not stay behind the new path.
    mixer.setClip(v, nullptr);
    std::shared_ptr<const AudioClip> c = loadClip();
    mixer.setClip(v, c);
    // A backend that plays samples decoded them just now.
    if (c && !c->decodeError().empty()) throw ContentError(c->decodeError());
  }
  mixer.setSettings(v, settings());
  mixer.setPosition(v, transform().position());
}

std::shared_ptr<const AudioClip> AudioSource::loadClip() const {
  if (clip.empty()) return nullptr;
  return scene().content().asset<AudioClip>(
      clip.path, [&](const std::filesystem::path& file) { return AudioClip::load(file, clip.path); });
}

VoiceSettings AudioSource::settings() const {
  VoiceSettings s;
  s.volume = volume;
  s.pitch = pitch;
  s.loop = loop;
  s.mute = mute;
  s.music = music;
  s.spatialBlend = spatialBlend;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.rolloff = rolloffMode;
  s.dopplerLevel = dopplerLevel;
  s.bypassEffects = bypassEffects;
  s.bypassListenerEffects = bypassListenerEffects;
  s.bypassReverbZones = bypassReverbZones;
  return s;
}

// Id 0 stands for no voice. audio_ is looked up here too, so sync() does not depend on onEnable()
// having run.
VoiceId AudioSource::voice() {
  if (!voice_) {
    if (!audio_) audio_ = &scene().service<Audio>();
    voice_ = audio_->mixer().addVoice();
  }
  return voice_;
}

void AudioSource::trace(const char* op) {
  TraceValue clipName = clip.empty() ? TraceValue(nullptr) : TraceValue(clip.path);
  scene().trace().emit("audio", {{"obj", object().name()}, {"op", op}, {"clip", clipName}});
}

void AudioSource::release() {
  if (voice_) audio_->mixer().removeVoice(voice_);
  // Both are reset together: with the old path left in voiceClip_, sync() would see no change and
  // leave a new voice without its clip.
  voice_ = 0;
  voiceClip_.clear();
}

namespace {

// Returns the first problem found, or an empty string when there is none. Equal distances pass:
// min 5 with max 5 is accepted, max 4 is not.
std::string checkSource(AudioSource& s) {
  if (s.volume < 0 || s.volume > 1) return "volume must lie in 0..1";
  if (s.spatialBlend < 0 || s.spatialBlend > 1) return "spatialBlend must lie in 0..1";
  if (s.minDistance < 0) return "minDistance must not be negative";
  if (s.maxDistance < s.minDistance) return "maxDistance must not be below minDistance";
  if (s.dopplerLevel < 0) return "dopplerLevel must not be negative";
  // Loading the clip here turns a missing or undecodable file into a check message instead of an
  // exception.
  try {
    s.loadClip();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

void AudioSource::registerType(TypeRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("music", &AudioSource::music)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("rolloffMode", &AudioSource::rolloffMode)
      .field("dopplerLevel", &AudioSource::dopplerLevel)
      .field("bypassEffects", &AudioSource::bypassEffects)
      .field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
      .field("bypassReverbZones", &AudioSource::bypassReverbZones)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop)
      .op("Pause", &AudioSource::pause)
      .op("UnPause", &AudioSource::unPause)
      .check(checkSource);
}

}  // namespace engine
