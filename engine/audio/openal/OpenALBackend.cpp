/*
 * Plays each voice through an OpenAL source of its own. open() and openLoopback() fill an Impl,
 * start() gives it a context, and only a fully started Impl is wrapped in a backend. Settings and
 * motion are stored per voice; place() converts them to the listener's frame on play(), on new
 * settings and on each update(), so a move is not heard before one of these. A voice without a
 * source stays in the map with id 0, and the calls on it do nothing audible.
 */
#include "engine/audio/openal/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/openal/ListenerSpace.h"
#include "engine/trace/Log.h"

namespace engine {

namespace {

// Keeps the unconverted position and velocity, since place() must recompute the source whenever
// the listener moves, even if the voice does not.
struct Source {
  ALuint id = 0;  // 0 when OpenAL had no source left: the voice is mute
  VoiceSettings settings;
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
};

struct Buffer {
  // Weak, so that the buffer table does not keep a clip alive; its expiry is what marks the buffer
  // for sweepBuffers().
  std::weak_ptr<const AudioClip> clip;
  ALuint id = 0;
};

// Our frame has z forward, OpenAL's has it pointing backwards.
void setVector(ALuint source, ALenum what, glm::vec3 v) { alSource3f(source, what, v.x, v.y, -v.z); }

}  // namespace

// Owns the device and the context. Either may still be null when opening fails partway, and the
// destructor copes with both cases.
struct OpenALBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback devices only
  bool sourceDistanceModel = false;
  std::map<VoiceId, Source> sources;
  // Counts from 1, so 0 never names a voice.
  VoiceId next = 1;
  std::map<const AudioClip*, Buffer> buffers;
  ListenerPose listener;

  ~Impl();
  bool start(const std::vector<ALCint>& attributes);
  void makeCurrent() const;
  Source& source(VoiceId v);
  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip);
  void sweepBuffers();
  void place(const Source& s) const;
  void apply(const Source& s) const;
};

OpenALBackend::Impl::~Impl() {
  if (!context) {
    if (device) alcCloseDevice(device);
    return;
  }
  makeCurrent();
  // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
  // The context is then released before it is destroyed, and the device closes last.
  for (auto& [v, s] : sources)
    if (s.id) alDeleteSources(1, &s.id);
  for (auto& [c, b] : buffers) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

// On false the context may already exist; the caller drops the Impl, whose destructor cleans up.
bool OpenALBackend::Impl::start(const std::vector<ALCint>& attributes) {
  context = alcCreateContext(device, attributes.data());
  if (!context) return false;
  makeCurrent();
  // Sources sit in the listener's frame already: the listener never moves.
  const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
  alListenerfv(AL_ORIENTATION, orientation);
  // Reads the error flag now, since alGetError() clears it and the extension check below would
  // otherwise swallow a listener failure.
  bool listening = alGetError() == AL_NO_ERROR;
  sourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
  if (sourceDistanceModel) {
    alEnable(AL_SOURCE_DISTANCE_MODEL);
    // The browser's OpenAL lists the extension but refuses to enable it;
    // sources then share the global model.
    sourceDistanceModel = alGetError() == AL_NO_ERROR;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return listening && alGetError() == AL_NO_ERROR;
}

// The current context is shared by the whole process, so another backend may have replaced ours
// since the last call.
void OpenALBackend::Impl::makeCurrent() const {
  if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

// Also makes the context current, so callers can go straight on to OpenAL calls. An unknown id
// throws.
Source& OpenALBackend::Impl::source(VoiceId v) {
  auto it = sources.find(v);
  if (it == sources.end()) throw std::invalid_argument("no audio voice " + std::to_string(v));
  makeCurrent();
  return it->second;
}

// Clips keep their buffer while they live; sweepBuffers frees the rest.
ALuint OpenALBackend::Impl::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  Buffer& b = buffers[clip.get()];
  // A new clip can be allocated at a dead clip's address, so the key alone proves nothing; the
  // weak pointer must still lead to this very clip. Otherwise the entry's buffer is filled anew.
  if (b.id && b.clip.lock() == clip) return b.id;
  if (!b.id) alGenBuffers(1, &b.id);
  b.clip = clip;
  ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // OpenAL wants bytes, not samples: one second of stereo at 44100 Hz is 88200 samples, or 176400
  // bytes.
  auto bytes = static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t));
  alBufferData(b.id, format, clip->samples().data(), bytes, clip->sampleRate());
  return b.id;
}

void OpenALBackend::Impl::sweepBuffers() {
  for (auto it = buffers.begin(); it != buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      // erase() returns the following entry, so the iterator steps on only in the other branch.
      it = buffers.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenALBackend::Impl::place(const Source& s) const {
  if (!s.id) return;
  HeardSource h = hearFrom(listener, s.position, s.velocity, s.settings.spatialBlend, s.settings.dopplerLevel);
  setVector(s.id, AL_POSITION, h.position);
  setVector(s.id, AL_VELOCITY, h.velocity);
}

void OpenALBackend::Impl::apply(const Source& s) const {
  if (!s.id) return;
  const VoiceSettings& v = s.settings;
  // Muting only sets the gain to zero, so the sound keeps advancing and is further along when
  // unmuted.
  alSourcef(s.id, AL_GAIN, v.mute ? 0.0f : std::clamp(v.volume, 0.0f, 1.0f));
  alSourcef(s.id, AL_PITCH, std::max(v.pitch, 0.0f));
  alSourcei(s.id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s.id, AL_REFERENCE_DISTANCE, std::max(v.minDistance, 0.0f));
  // Keeps the maximum from falling below the minimum: min 10 with max 5 is sent as 10.
  alSourcef(s.id, AL_MAX_DISTANCE, std::max(v.maxDistance, v.minDistance));
  alSourcef(s.id, AL_ROLLOFF_FACTOR, 1.0f);
  // Without per-source models a Linear voice follows the global inverse clamped model set in
  // start().
  if (sourceDistanceModel)
    alSourcei(s.id, AL_DISTANCE_MODEL,
              v.rolloff == Rolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
  place(s);
}

OpenALBackend::Opened OpenALBackend::open() {
  const char* silent = "no audio device: running silent";
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) return {nullptr, silent};
  std::vector<ALCint> attributes;
  if (alcIsExtensionPresent(impl->device, "ALC_SOFT_HRTF")) attributes = {ALC_HRTF_SOFT, ALC_FALSE};
  // The list holds key and value pairs closed by a 0; without the HRTF extension it is just that
  // 0.
  attributes.push_back(0);
  if (!impl->start(attributes)) return {nullptr, silent};
  return {std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl))), {}};
}

std::unique_ptr<AudioBackend> OpenALBackend::openOrSilent(Log& log) {
  Opened opened = open();
  if (opened.backend) return std::move(opened.backend);
  log.line(opened.error);
  return std::make_unique<NullAudioBackend>();
}

OpenALBackend::Opened OpenALBackend::openLoopback(int sampleRate) {
  auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto impl = std::make_unique<Impl>();
  impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openDevice || !impl->renderSamples) return {nullptr, "OpenAL has no loopback rendering"};
  impl->device = openDevice(nullptr);
  if (!impl->device) return {nullptr, "OpenAL could not open a loopback device"};
  // A loopback context must be told its format. render() relies on stereo float when it allocates
  // two floats per frame.
  std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate};
  if (alcIsExtensionPresent(impl->device, "ALC_SOFT_HRTF"))
    attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
  attributes.push_back(0);
  if (!impl->start(attributes))
    return {nullptr, "OpenAL loopback device refused stereo float at " + std::to_string(sampleRate) + " Hz"};
  return {std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl))), {}};
}

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because the unique_ptr can only delete Impl where that type is complete.
OpenALBackend::~OpenALBackend() = default;

VoiceId OpenALBackend::createVoice() {
  impl_->makeCurrent();
  Source s;
  // Clears any earlier error, so the check below speaks for alGenSources() alone.
  alGetError();
  alGenSources(1, &s.id);
  if (alGetError() != AL_NO_ERROR) s.id = 0;
  impl_->apply(s);
  impl_->sources[impl_->next] = s;
  return impl_->next++;
}

// Unlike the calls that go through source(), an unknown id is ignored.
void OpenALBackend::destroyVoice(VoiceId v) {
  auto it = impl_->sources.find(v);
  if (it == impl_->sources.end()) return;
  impl_->makeCurrent();
  if (it->second.id) alDeleteSources(1, &it->second.id);
  impl_->sources.erase(it);
}

void OpenALBackend::setClip(VoiceId v, std::shared_ptr<const AudioClip> clip) {
  Source& s = impl_->source(v);
  if (!s.id) return;
  // OpenAL does not let a playing or paused source change its buffer. Setting a clip therefore
  // ends the sound, and play() is needed to hear the new one.
  alSourceStop(s.id);
  alSourcei(s.id, AL_BUFFER, clip ? static_cast<ALint>(impl_->bufferFor(clip)) : 0);
}

void OpenALBackend::setSettings(VoiceId v, const VoiceSettings& settings) {
  Source& s = impl_->source(v);
  s.settings = settings;
  impl_->apply(s);
}

// Only stores the motion; place() passes it on at the next update() or play().
void OpenALBackend::setMotion(VoiceId v, glm::vec3 position, glm::vec3 velocity) {
  Source& s = impl_->source(v);
  s.position = position;
  s.velocity = velocity;
}

void OpenALBackend::setListener(const ListenerPose& pose) { impl_->listener = pose; }

void OpenALBackend::play(VoiceId v) {
  Source& s = impl_->source(v);
  if (!s.id) return;
  // Applies the latest motion and listener first, so the sound does not start from where the
  // source was at the last update().
  impl_->place(s);
  // OpenAL resumes a paused source here and restarts one that is already playing.
  alSourcePlay(s.id);
}

void OpenALBackend::pause(VoiceId v) {
  Source& s = impl_->source(v);
  if (s.id) alSourcePause(s.id);
}

void OpenALBackend::stop(VoiceId v) {
  Source& s = impl_->source(v);
  if (s.id) alSourceStop(s.id);  // the next play starts from the beginning
}

// A paused voice counts as not playing, and so does one without a source.
bool OpenALBackend::isPlaying(VoiceId v) const {
  Source& s = impl_->source(v);
  if (!s.id) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(s.id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double OpenALBackend::time(VoiceId v) const {
  Source& s = impl_->source(v);
  if (!s.id) return 0;
  ALfloat seconds = 0;
  alGetSourcef(s.id, AL_SEC_OFFSET, &seconds);
  return seconds;
}

// The time step is unused: OpenAL advances the sound itself, or render() does for a loopback
// device.
void OpenALBackend::update(float) {
  impl_->makeCurrent();
  for (auto& [v, s] : impl_->sources) impl_->place(s);
  impl_->sweepBuffers();
}

std::vector<float> OpenALBackend::render(int frames) {
  if (!impl_->renderSamples) throw std::logic_error("render() needs a loopback OpenAL backend");
  impl_->makeCurrent();
  // Two floats per frame: 480 frames give 960 values. A negative count is treated as 0 and gives
  // an empty result.
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2);
  impl_->renderSamples(impl_->device, out.data(), static_cast<ALCsizei>(std::max(frames, 0)));
  return out;
}

}  // namespace engine
