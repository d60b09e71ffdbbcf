/*
 * Runs whole scenes against a recording backend and checks the path from a source component
 * through the audio service and mixer to the backend. Each test loads a scene or builds objects in
 * code, steps frames of 1/60 s, then looks at three places: the component's own state, the `audio`
 * events in the trace, and the settings, positions and voice count the backend received.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RecordingBackend.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Camera.h"
#include "engine/Run.h"

using namespace engine;

namespace {

struct AudioWorld : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/audio/data", ""};
  Scene& scene = *w.scene;
  // Not owned: the recorder is moved into the scene's audio, so this is good only as long as the
  // scene keeps it.
  RecordingBackend* backend = nullptr;

  void SetUp() override {
    // Comes before any loadNow, as scene files name these component types.
    registerAudioTypes(w.types);
    auto recorder = std::make_unique<RecordingBackend>();
    backend = recorder.get();
    installAudio(scene, std::move(recorder));
    w.log.setEcho(false);
    // Makes the trace keep its lines in memory, which audioEvents() reads back.
    w.trace.captureLines(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
  }
  AudioSource& source(const char* name) { return scene.get(name).get<AudioSource>(); }
  // "obj op clip" of every `audio` event so far.
  std::vector<std::string> audioEvents() const {
    std::vector<std::string> out;
    for (const std::string& line : w.trace.lines("audio")) {
      auto j = nlohmann::json::parse(line);
      out.push_back(j["obj"].get<std::string>() + " " + j["op"].get<std::string>() + " " +
                    (j["clip"].is_null() ? "null" : j["clip"].get<std::string>()));
    }
    return out;
  }
  // The settings the mixer got for the voice placed at `position`.
  const VoiceSettings* settingsAt(glm::vec3 position) const {
    // Compares positions exactly, so use values that floats hold exactly. If several voices share
    // the spot, the first one found is returned; null if there is none.
    for (auto& [voice, m] : backend->motion)
      if (m.position == position) return &backend->settings.at(voice);
    return nullptr;
  }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(AudioWorld, SceneSourcesPlayOnAwakeAndReachTheMixerWithTheirFields) {
  scene.loadNow(0);
  // Door is loaded as well but does not play on awake, so it leaves no event.
  EXPECT_EQ(audioEvents(), Events{"Typing play half-second.wav"});
  EXPECT_TRUE(source("Typing").isPlaying());
  EXPECT_FALSE(source("Door").isPlaying());
  frames(60);
  EXPECT_TRUE(source("Typing").isPlaying()) << "it loops";

  const VoiceSettings* door = settingsAt({14, 0, 2});
  ASSERT_TRUE(door) << "the door's voice sits at its world position";
  EXPECT_EQ(door->spatialBlend, 1.0f);
  EXPECT_EQ(door->rolloff, Rolloff::Linear);
  EXPECT_EQ(door->minDistance, 2.0f);
  EXPECT_EQ(door->maxDistance, 10.0f);
  EXPECT_EQ(door->dopplerLevel, 0.0f);
  EXPECT_EQ(door->volume, 0.5f);
  EXPECT_TRUE(door->bypassReverbZones);
  EXPECT_FALSE(door->loop);

  source("Door").play();
  // 30 frames are exactly the 0.5 s clip, checked one frame before the end and at it.
  frames(29);
  EXPECT_TRUE(source("Door").isPlaying());
  frames(1);
  EXPECT_FALSE(source("Door").isPlaying()) << "a 0.5 s clip";
  source("Typing").stop();
  EXPECT_FALSE(source("Typing").isPlaying());
  // Door ran out by itself and left no event: only the calls to play and stop are logged, and
  // Typing's loops add nothing.
  EXPECT_EQ(audioEvents(),
            (Events{"Typing play half-second.wav", "Door play half-second.wav", "Typing stop half-second.wav"}));
}

TEST_F(AudioWorld, GlobalPauseHoldsAcrossSceneLoads) {
  scene.loadNow(0);
  frames(6);
  Audio& audio = scene.service<Audio>();
  audio.setPaused(true);
  frames(30);
  EXPECT_TRUE(source("Typing").isPlaying());
  EXPECT_NEAR(source("Typing").time(), 0.1, 1e-4);

  // The pause belongs to the audio service, not to the scene's objects, so it outlives the load
  // and also holds sources that arrive with the new scene.
  scene.loadNow(1);
  EXPECT_TRUE(audio.paused());
  AudioSource& music = source("Music");
  EXPECT_TRUE(music.isPlaying()) << "played on awake, held by the pause";
  frames(30);
  EXPECT_EQ(music.time(), 0.0);
  audio.setPaused(false);
  // The 30 held frames did not count; 14 + 1 frames make up the 0.25 s clip.
  frames(14);
  EXPECT_TRUE(music.isPlaying());
  frames(1);
  EXPECT_FALSE(music.isPlaying()) << "a 0.25 s clip";
}

TEST_F(AudioWorld, SoundRunsOnRealTime) {
  // Stops game time altogether. The clip must still end after 15 frames of real time, so a game
  // halted this way does not halt its sound.
  scene.clock().setTimeScale(0);
  scene.loadNow(1);
  frames(15);
  EXPECT_FALSE(source("Music").isPlaying());
}

TEST_F(AudioWorld, SourcesAddedInCodeWorkAtOnce) {
  Object& npc = scene.createObject("Npc");
  npc.transform().setPosition({1, 0, 3});
  // Set up as a character's footsteps and voice are.
  auto add = [&](float volume) -> AudioSource& {
    AudioSource& s = npc.addComponent<AudioSource>();
    s.spatialBlend = 1;
    s.dopplerLevel = 0;
    s.bypassEffects = s.bypassListenerEffects = s.bypassReverbZones = true;
    s.maxDistance = 10;
    s.rolloffMode = Rolloff::Linear;
    s.playOnAwake = false;
    s.volume = volume;
    return s;
  };
  AudioSource& steps = add(0.3f);
  AudioSource& voice = add(0.8f);
  EXPECT_TRUE(audioEvents().empty()) << "nothing to play on awake without a clip";
  // Giving the path is enough; play finds the clip by it.
  steps.clip.path = "half-second.wav";
  voice.clip.path = "quarter-second-stereo.ogg";
  steps.play();
  voice.play();
  EXPECT_TRUE(steps.isPlaying());
  EXPECT_EQ(audioEvents(), (Events{"Npc play half-second.wav", "Npc play quarter-second-stereo.ogg"}));
  // 0.25 s: the short clip is over while the 0.5 s one is half way, so two sources on one object
  // keep separate clocks.
  frames(15);
  EXPECT_TRUE(steps.isPlaying());
  EXPECT_FALSE(voice.isPlaying());
  // Both voices sit at this spot and either may be found, so only settings they have in common can
  // be checked.
  const VoiceSettings* placed = settingsAt({1, 0, 3});
  ASSERT_TRUE(placed);
  EXPECT_TRUE(placed->bypassEffects && placed->bypassListenerEffects);
  EXPECT_EQ(placed->rolloff, Rolloff::Linear);
}

TEST_F(AudioWorld, NoClipPlaysSilenceWithoutError) {
  AudioSource& s = scene.createObject("Radio").addComponent<AudioSource>();
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // A missing clip counts as playing until one frame has passed, then ends with no error logged.
  frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audioEvents(), Events{"Radio play null"});
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(AudioWorld, DeactivationStopsAndInactiveSourcesStaySilent) {
  scene.loadNow(0);
  Object& typing = scene.get("Typing");
  AudioSource& s = typing.get<AudioSource>();
  typing.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  // Playing an inactive source is no exception: it is refused with a log line and the source stays
  // stopped.
  s.play();
  EXPECT_FALSE(s.isPlaying());
  ASSERT_FALSE(w.log.lines().empty());
  EXPECT_EQ(w.log.lines().back(), "AudioSource on 'Typing' is not active: nothing plays");
  typing.setActive(true);
  EXPECT_TRUE(s.isPlaying()) << "plays on awake each time it becomes live";
  EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioWorld, ListenerFollowsAnAudioListenerElseTheMainCamera) {
  Object& cam = scene.createObject("Cam");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  cam.transform().setPosition({0, 1, -5});
  // A yaw of 90 degrees turns forward from +Z to +X. Comparing the turned direction avoids
  // comparing quaternions, where q and -q are the same rotation.
  cam.transform().setEulerAngles({0, 90, 0});
  frames(1);
  EXPECT_EQ(backend->listener.position, glm::vec3(0, 1, -5));
  EXPECT_LT(glm::length(backend->listener.rotation * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 1e-5f);

  Object& head = scene.createObject("Head");
  head.transform().setPosition({3, 0, 0});
  AudioListener& ears = head.addComponent<AudioListener>();
  frames(1);
  EXPECT_EQ(backend->listener.position, glm::vec3(3, 0, 0));
  // Disabling the component is enough to hand the ears back to the camera; the object itself
  // stays.
  ears.setEnabled(false);
  frames(1);
  EXPECT_EQ(backend->listener.position, glm::vec3(0, 1, -5));
}

TEST_F(AudioWorld, VoicesGoWithTheirSources) {
  scene.loadNow(0);
  frames(1);
  // Typing and Door hold a voice each, though Door has never played. Loading another scene must
  // release both, and destroying Music the last one.
  EXPECT_EQ(backend->live, 2);
  scene.loadNow(1);
  frames(1);
  EXPECT_EQ(backend->live, 1);
  scene.destroy(scene.get("Music"));
  frames(1);
  EXPECT_EQ(backend->live, 0);
}

TEST_F(AudioWorld, BadSourcesInSceneFilesAreLoadErrors) {
  struct Case {
    int scene;
    std::string says;
  };
  // Scenes 2 to 4 are broken on purpose, each in its own way: an undecodable clip, a wrong rolloff
  // name and a volume out of range. The message must name the scene file as well as the fault.
  const Case cases[] = {
      {2, "audio clip 'not-audio.wav': cannot decode"},
      {3, "wants \"Logarithmic\" or \"Linear\""},
      {4, "volume must lie in 0..1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    try {
      scene.loadNow(c.scene);
      FAIL() << "loaded";
    } catch (const ContentError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("scenes/bad-"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
  }
}
