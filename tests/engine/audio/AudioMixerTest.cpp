/*
 * Checks the mixer's own bookkeeping without a sound device: when voices end, how pitch, looping
 * and pauses move their clocks, and which velocities and volumes reach the backend. Time passes
 * only through update, so the tests count frames of 1/60 s. The timing tests use a backend that
 * does nothing; those on motion and gains read what a recording backend received.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "RecordingBackend.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Only the length matters to the mixer's clock: 0.5 s becomes 4000 zero samples at 8000 per
// second, one channel.
std::shared_ptr<const AudioClip> silence(double seconds) {
  const int rate = 8000;
  return std::make_shared<AudioClip>("silence", rate, 1,
                                     std::vector<std::int16_t>(static_cast<size_t>(seconds * rate), 0));
}

struct MixerTest : ::testing::Test {
  AudioMixer mixer{std::make_unique<NullAudioBackend>()};

  // Returns a voice that is set up but not started; the caller has to play it.
  VoiceId voice(double seconds, float pitch = 1, bool loop = false) {
    VoiceId v = mixer.addVoice();
    mixer.setClip(v, silence(seconds));
    VoiceSettings s;
    s.pitch = pitch;
    s.loop = loop;
    mixer.setSettings(v, s);
    return v;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) mixer.update(kFrame);
  }
};

}  // namespace

TEST_F(MixerTest, VoiceEndsWhenItsClipWouldEnd) {
  struct Case {
    double seconds;
    float pitch;
    bool loop;
    int framesStillPlaying;  // then one frame more decides
    bool playingAfter;
  };
  // Frames to the end are seconds * 60 / pitch. Each row stops one frame short, then steps once
  // more, so an end that comes a frame early or late fails.
  const Case cases[] = {
      {0.5, 1.0f, false, 29, false},  // 30 frames of 1/60 s = 0.5 s
      {0.5, 2.0f, false, 14, false},  // twice as fast: 0.25 s
      {0.5, 0.5f, false, 59, false},  // half as fast: 1 s
      {0.5, 1.0f, true, 179, true},   // looping goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch << (c.loop ? " looping" : ""));
    VoiceId v = voice(c.seconds, c.pitch, c.loop);
    mixer.play(v);
    frames(c.framesStillPlaying);
    EXPECT_TRUE(mixer.isPlaying(v));
    frames(1);
    EXPECT_EQ(mixer.isPlaying(v), c.playingAfter);
  }
}

TEST_F(MixerTest, TimeRunsAtPitchAndWrapsWhenLooping) {
  VoiceId once = voice(1.0, 2.0f);
  VoiceId looped = voice(0.5, 1.0f, true);
  mixer.play(once);
  mixer.play(looped);
  frames(24);  // 0.4 s
  // Time is a position in the clip, not time elapsed: 0.4 s at pitch 2 is 0.8.
  EXPECT_NEAR(mixer.time(once), 0.8, 1e-4);
  frames(21);  // 0.75 s in all
  // 45 frames at pitch 2 would reach 1.5 in a 1 s clip, so the voice has ended and its time reads
  // 0. The looping one wraps from 0.75 to 0.25.
  EXPECT_FALSE(mixer.isPlaying(once));
  EXPECT_EQ(mixer.time(once), 0.0);
  EXPECT_NEAR(mixer.time(looped), 0.25, 1e-4);
}

TEST_F(MixerTest, PlayRestartsFromTheBeginning) {
  VoiceId v = voice(0.5);
  mixer.play(v);
  frames(20);
  mixer.play(v);
  EXPECT_EQ(mixer.time(v), 0.0);
  // 20 + 29 frames would be well past the 30 that the clip lasts; still playing proves the second
  // play began again.
  frames(29);
  EXPECT_TRUE(mixer.isPlaying(v));
}

// Play succeeds without a clip, and the first update ends the voice. Looping must not keep it
// alive, since there is nothing to repeat.
TEST_F(MixerTest, NoClipPlaysSilenceUntilTheNextUpdate) {
  for (bool loop : {false, true}) {
    VoiceId v = mixer.addVoice();
    VoiceSettings s;
    s.loop = loop;
    mixer.setSettings(v, s);
    mixer.play(v);
    EXPECT_TRUE(mixer.isPlaying(v));
    mixer.update(kFrame);
    EXPECT_FALSE(mixer.isPlaying(v)) << (loop ? "looping" : "once");
  }
}

// Even a voice in mid-play is stopped and rewound by a new clip; it has to be played again.
TEST_F(MixerTest, ChangingTheClipStopsTheVoice) {
  VoiceId v = voice(0.5);
  mixer.play(v);
  frames(3);
  mixer.setClip(v, silence(1.0));
  EXPECT_FALSE(mixer.isPlaying(v));
  EXPECT_EQ(mixer.time(v), 0.0);
}

TEST_F(MixerTest, GlobalPauseHoldsAndResumesWhereItStood) {
  VoiceId v = voice(0.5);
  mixer.play(v);
  frames(12);  // 0.2 s
  mixer.setPaused(true);
  // Two seconds of held frames must not count. The voice still reports playing, since a global
  // pause is not a stop.
  frames(120);
  EXPECT_TRUE(mixer.isPlaying(v));
  EXPECT_NEAR(mixer.time(v), 0.2, 1e-4);
  mixer.setPaused(false);
  frames(17);  // 0.2 + 0.2833 s
  EXPECT_TRUE(mixer.isPlaying(v));
  frames(1);  // 0.5 s
  EXPECT_FALSE(mixer.isPlaying(v));
}

TEST_F(MixerTest, VoicePlayedDuringGlobalPauseWaitsForIt) {
  mixer.setPaused(true);
  VoiceId v = voice(0.5);
  mixer.play(v);
  frames(60);
  EXPECT_TRUE(mixer.isPlaying(v));
  EXPECT_EQ(mixer.time(v), 0.0);
  mixer.setPaused(false);
  // The 60 frames under the pause are ignored, so the full 30 frames of the clip are still to
  // come.
  frames(29);
  EXPECT_TRUE(mixer.isPlaying(v));
  EXPECT_NEAR(mixer.time(v), 29 * kFrame, 1e-4);
  frames(1);
  EXPECT_FALSE(mixer.isPlaying(v));
}

// The global pause must not overwrite each voice's own state: lifting it may not revive a stopped
// voice or one paused on its own.
TEST_F(MixerTest, GlobalPauseKeepsWhatWasStoppedOrPausedThatWay) {
  VoiceId stopped = voice(0.5);
  VoiceId paused = voice(0.5);
  VoiceId restarted = voice(0.5);
  mixer.play(stopped);
  mixer.play(paused);
  mixer.play(restarted);
  frames(6);  // 0.1 s
  mixer.pause(paused);
  mixer.setPaused(true);
  mixer.stop(stopped);
  mixer.play(restarted);  // held again, now from the start
  mixer.setPaused(false);
  frames(3);
  EXPECT_FALSE(mixer.isPlaying(stopped));
  EXPECT_FALSE(mixer.isPlaying(paused));
  EXPECT_NEAR(mixer.time(paused), 0.1, 1e-4);
  // Three frames from the restart make 0.05; without the restart it would be 0.15.
  EXPECT_NEAR(mixer.time(restarted), 0.05, 1e-4);
  // Only the voice's own unPause sets it going again, from the 0.1 it had kept.
  mixer.unPause(paused);
  frames(3);
  EXPECT_NEAR(mixer.time(paused), 0.15, 1e-4);
}

TEST(Mixer, VelocitiesComeFromMotionSinceTheLastUpdate) {
  auto recorder = std::make_unique<RecordingBackend>();
  // Taken before the move, because the mixer owns the recorder afterwards; valid as long as the
  // mixer lives.
  RecordingBackend& seen = *recorder;
  AudioMixer mixer(std::move(recorder));
  VoiceId v = mixer.addVoice();
  mixer.setPosition(v, {10, 0, 0});
  mixer.setListener({0, 0, 5}, glm::quat(1, 0, 0, 0));
  mixer.update(0.5f);
  EXPECT_EQ(seen.motion[v].velocity, glm::vec3(0.0f)) << "a first placement is no motion";
  EXPECT_EQ(seen.listener.velocity, glm::vec3(0.0f));
  mixer.setPosition(v, {11, 0, 0});
  mixer.setListener({0, 0, 3}, glm::quat(1, 0, 0, 0));
  mixer.update(0.5f);
  // Distance over step time: (11 - 10) / 0.5 = 2 for the voice, (3 - 5) / 0.5 = -4 for the
  // listener. An update without a new position brings the velocity back to 0.
  EXPECT_EQ(seen.motion[v].velocity, glm::vec3(2, 0, 0));
  EXPECT_EQ(seen.listener.velocity, glm::vec3(0, 0, -4));
  mixer.update(0.5f);
  EXPECT_EQ(seen.motion[v].velocity, glm::vec3(0.0f));
}

// The player's two volumes: music and effects each scale only their own
// voices, at once and for voices already playing, and a voice at gain 0
// still plays out on time.
TEST(MixerGains, MusicAndEffectsEachScaleOnlyTheirOwnVoices) {
  auto backend = std::make_unique<RecordingBackend>();
  RecordingBackend& seen = *backend;
  AudioMixer mixer{std::move(backend)};
  // tune is never played, yet its volume must follow the music gain as well.
  VoiceId tune = mixer.addVoice(), sting = mixer.addVoice();
  mixer.setClip(sting, silence(0.5));
  VoiceSettings music, effect;
  music.music = true;
  music.volume = effect.volume = 0.8f;
  mixer.setSettings(tune, music);
  mixer.setSettings(sting, effect);
  mixer.play(sting);
  struct Case {
    float music, effects, tuneVolume, stingVolume;
  };
  // Expected volume is 0.8 times the gain of the voice's own group: effects at 0.25 give 0.2. The
  // gains 2 and -1 act as 1 and 0.
  const Case cases[] = {{1, 1, 0.8f, 0.8f},
                        {0.5f, 1, 0.4f, 0.8f},
                        {1, 0.25f, 0.8f, 0.2f},
                        {0, 0, 0, 0},
                        {2, -1, 0.8f, 0}};  // out of range: held to 0..1
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", effects " << c.effects);
    mixer.setGains(c.music, c.effects);
    EXPECT_FLOAT_EQ(seen.settings[tune].volume, c.tuneVolume);
    EXPECT_FLOAT_EQ(seen.settings[sting].volume, c.stingVolume);
  }
  // New settings from the source keep the gain.
  effect.volume = 0.5f;
  mixer.setGains(1, 0.5f);
  // 0.5 from the source times the gain 0.5: the gain is applied again to settings that arrive
  // later.
  mixer.setSettings(sting, effect);
  EXPECT_FLOAT_EQ(seen.settings[sting].volume, 0.25f);
  // Silent, yet it keeps time.
  mixer.setGains(1, 0);
  // sting started before the table, but changing gains passes no time, so all 30 frames of its
  // clip remain.
  for (int i = 0; i < 29; ++i) mixer.update(kFrame);
  EXPECT_TRUE(mixer.isPlaying(sting));
  for (int i = 0; i < 2; ++i) mixer.update(kFrame);
  EXPECT_FALSE(mixer.isPlaying(sting));
}
