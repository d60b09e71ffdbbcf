/*
 * Plays generated tones through the OpenAL backend and checks what comes out. Most tests use a
 * loopback device, which renders samples into memory on request, so sound moves forward by what a
 * test renders and loudness is measured from those samples. The mixer owns the backend and notices
 * a finished clip at an update, so tests call update() before asking isPlaying(). Two further
 * tests open a device the ordinary way, once with the null driver and once with a driver name that
 * does not exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;

// A 440 Hz sine at half of full scale.
std::shared_ptr<const AudioClip> tone(double seconds) {
  // The count is cut to whole samples: 0.5 s gives 24000.
  std::vector<std::int16_t> s(static_cast<size_t>(seconds * kRate));
  // Peaks at 16384 of 32768, so the clip's own root mean square is about 0.35.
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(16384 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
  return std::make_shared<AudioClip>("tone", kRate, 1, std::move(s));
}

struct Loudness {
  double left = 0;
  double right = 0;
  // Averages power, not amplitude: equal channels give their own level, and one channel at 1
  // beside a silent one gives 0.71.
  double both() const { return std::sqrt((left * left + right * right) / 2); }
};

// Root mean square per channel of interleaved stereo.
Loudness loudness(const std::vector<float>& stereo) {
  Loudness l;
  // Steps by whole pairs; an odd sample at the end is left out.
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    l.left += stereo[i] * stereo[i];
    l.right += stereo[i + 1] * stereo[i + 1];
  }
  // An empty buffer divides by 1 and comes out as silence, not NaN.
  double frames = std::max<double>(1, stereo.size() / 2.0);
  return {std::sqrt(l.left / frames), std::sqrt(l.right / frames)};
}

// A mixer over a loopback device; `hear` renders a stretch and measures it.
struct Loopback : ::testing::Test {
  void SetUp() override {
    auto opened = OpenALBackend::openLoopback(kRate);
    // A fatal failure in SetUp skips the test body, which would otherwise use null pointers.
    ASSERT_TRUE(opened.backend) << opened.error;
    // Borrowed, and taken before the mixer gets ownership; it is good for as long as `mixer`
    // lives.
    backend = opened.backend.get();
    mixer = std::make_unique<AudioMixer>(std::move(opened.backend));
  }
  // Returns a voice that is set up but not started; the caller plays it.
  VoiceId voice(const VoiceSettings& s, glm::vec3 position = glm::vec3(0.0f), double seconds = 1.0) {
    VoiceId v = mixer->addVoice();
    mixer->setClip(v, tone(seconds));
    mixer->setSettings(v, s);
    mixer->setPosition(v, position);
    mixer->update(0);
    return v;
  }
  // Moves the sound on by 10 ms more than asked: hear(0.05) renders 480 frames unmeasured and then
  // 2400 measured ones, 0.06 s in all. The times the tests expect include this.
  Loudness hear(double seconds) {
    // The first few milliseconds after a change ramp; measure after them.
    backend->render(kRate / 100);
    return loudness(backend->render(static_cast<int>(seconds * kRate)));
  }
  // Removes the voice afterwards so that the next measurement hears one sound alone. The 0.11 s it
  // plays lies well inside the 1 s clip.
  Loudness playAndHear(const VoiceSettings& s, glm::vec3 position) {
    VoiceId v = voice(s, position);
    mixer->play(v);
    Loudness l = hear(0.1);
    mixer->removeVoice(v);
    return l;
  }

  OpenALBackend* backend = nullptr;
  std::unique_ptr<AudioMixer> mixer;
};

VoiceSettings positional(Rolloff r = Rolloff::Logarithmic) {
  VoiceSettings s;
  s.spatialBlend = 1;
  s.rolloff = r;
  s.minDistance = 1;
  s.maxDistance = 10;
  return s;
}

}  // namespace

TEST(OpenALDevice, OpensTheNullDriverAndPlays) {
  // Set before the backend opens, because OpenAL Soft takes its driver list from the environment.
  setenv("ALSOFT_DRIVERS", "null", 1);
  Trace trace;
  Log log(trace);
  auto backend = OpenALBackend::openOrSilent(log);
  // openOrSilent() gives a backend either way, so the cast is what tells a real device from the
  // silent fallback.
  ASSERT_TRUE(dynamic_cast<OpenALBackend*>(backend.get())) << log.lines().back();
  AudioMixer mixer(std::move(backend));
  VoiceId v = mixer.addVoice();
  mixer.setClip(v, tone(2.0));
  mixer.play(v);
  mixer.update(1.0f / 60);
  EXPECT_TRUE(mixer.isPlaying(v));
  mixer.stop(v);
  mixer.update(1.0f / 60);
  EXPECT_FALSE(mixer.isPlaying(v));
}

TEST(OpenALDevice, NoDeviceMeansRunningSilent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process reads the driver list anew
  // The block runs in a child process that reports through its exit code: 0 needs both the null
  // backend and exactly one log line. The text is matched against the child's error output.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        Trace trace;
        Log log(trace);
        auto backend = OpenALBackend::openOrSilent(log);
        bool silent = dynamic_cast<NullAudioBackend*>(backend.get()) && log.lines().size() == 1;
        std::exit(silent ? 0 : 1);
      },
      testing::ExitedWithCode(0), "log: no audio device: running silent\n");
}

TEST_F(Loopback, PlaysUntilTheClipEnds) {
  // The clip holds 0.1 s. The first hear() takes it to 0.06 s, the second past its end at 0.12 s.
  VoiceId v = voice(VoiceSettings{}, {}, 0.1);
  mixer->play(v);
  EXPECT_GT(hear(0.05).both(), 0.1);
  mixer->update(0);
  EXPECT_TRUE(mixer->isPlaying(v));
  EXPECT_NEAR(mixer->time(v), 0.06, 0.005);
  hear(0.05);
  mixer->update(0);
  EXPECT_FALSE(mixer->isPlaying(v));
  EXPECT_LT(hear(0.05).both(), 1e-4);
}

TEST_F(Loopback, ClipThatEndedBeforeTheGlobalPauseStaysEnded) {
  VoiceId v = voice(VoiceSettings{}, {}, 0.05);
  mixer->play(v);
  hear(0.1);  // played out, but no update has seen it yet
  // Resuming must leave this voice alone: starting a finished OpenAL source again plays it from
  // the beginning, and the next hear() would pick that up.
  mixer->setPaused(true);
  mixer->setPaused(false);
  EXPECT_LT(hear(0.05).both(), 1e-4);
  mixer->update(0);
  EXPECT_FALSE(mixer->isPlaying(v));
}

TEST_F(Loopback, GlobalPauseSilencesAndResumesWhereItStood) {
  VoiceId v = voice(VoiceSettings{});
  mixer->play(v);
  hear(0.1);
  mixer->setPaused(true);
  EXPECT_LT(hear(0.2).both(), 1e-4);
  mixer->update(0);
  EXPECT_TRUE(mixer->isPlaying(v));
  // About 0.11 s: the 0.1 s heard and its 10 ms lead. The 0.2 s rendered while paused adds
  // nothing.
  double held = mixer->time(v);
  EXPECT_NEAR(held, 0.11, 0.01);
  VoiceId late = voice(VoiceSettings{});
  mixer->play(late);
  EXPECT_LT(hear(0.1).both(), 1e-4) << "a voice played during the pause is held too";
  mixer->setPaused(false);
  // Afterwards v stands at about 0.17 s and `late`, which begins to sound with the resume, at 0.06
  // s.
  EXPECT_GT(hear(0.05).both(), 0.1);
  EXPECT_NEAR(mixer->time(v), held + 0.06, 0.01);
  EXPECT_NEAR(mixer->time(late), 0.06, 0.01);
}

TEST_F(Loopback, VolumeAndMute) {
  VoiceSettings half;
  half.volume = 0.5f;
  VoiceSettings muted;
  muted.mute = true;
  double full = playAndHear(VoiceSettings{}, {}).both();
  // The ratio to the full level cancels what panning and the tone itself contribute.
  EXPECT_NEAR(playAndHear(half, {}).both() / full, 0.5, 0.02);
  EXPECT_LT(playAndHear(muted, {}).both(), 1e-4);
}

TEST_F(Loopback, DistanceAttenuation) {
  struct Case {
    const char* what;
    VoiceSettings settings;
    float distance;
    double gain;  // against the same source at the listener
  };
  // Leaves spatialBlend at its default, so the distances set here have no effect.
  VoiceSettings flat;
  flat.minDistance = 1;
  flat.maxDistance = 10;
  // Gains follow from min 1 and max 10. Logarithmic is min / distance with the distance held
  // within those bounds: 1/2 at 2, and 1/10 at 40. Linear is (max - distance) / (max - min): (10 -
  // 5.5) / 9 = 0.5, and zero from 10 on.
  const Case cases[] = {
      {"logarithmic within min", positional(), 0.5f, 1.0},
      {"logarithmic at 2 min", positional(), 2.0f, 0.5},
      {"logarithmic held beyond max", positional(), 40.0f, 0.1},
      {"linear halfway", positional(Rolloff::Linear), 5.5f, 0.5},
      {"linear beyond max", positional(Rolloff::Linear), 12.0f, 0.0},
      {"2D ignores distance", flat, 40.0f, 1.0},
  };
  double reference = playAndHear(positional(), {}).both();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Straight ahead, so panning plays no part.
    EXPECT_NEAR(playAndHear(c.settings, {0, 0, c.distance}).both() / reference, c.gain, 0.03);
  }
}

TEST_F(Loopback, PanningFollowsTheListener) {
  Loudness right = playAndHear(positional(), {3, 0, 0});
  EXPECT_GT(right.right, 2 * right.left) << "+x is to the right";
  // Ahead and behind are equally far away, so attenuation cannot explain the difference.
  Loudness ahead = playAndHear(positional(), {0, 0, 3});
  Loudness behind = playAndHear(positional(), {0, 0, -3});
  EXPECT_GT(ahead.both(), 1.2 * behind.both()) << "+z is ahead";
  // The listener keeps this pose for the measurements after it, so the order of the steps matters.
  mixer->setListener({0, 0, 0}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  Loudness turned = playAndHear(positional(), {3, 0, 0});
  EXPECT_GT(turned.left, 2 * turned.right) << "facing -z, +x is to the left";
  mixer->setListener({6, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  // Three units to the listener's left: a quarter turn about y carries its right side from +x to
  // -z.
  Loudness aside = playAndHear(positional(), {6, 0, 3});
  EXPECT_GT(aside.left, 2 * aside.right) << "at x = 6 facing +x, +z is to the left";
}

TEST_F(Loopback, DopplerLevelScalesThePitchShiftOfApproach) {
  // Coming straight at the listener at half the speed of sound doubles the
  // pitch, so the clip plays out in half the time.
  for (float level : {0.0f, 1.0f}) {
    SCOPED_TRACE(level);
    VoiceSettings s = positional();
    s.dopplerLevel = level;
    VoiceId v = voice(s, {0, 0, 5});
    mixer->play(v);
    // Goes to the backend directly, past the mixer, so a velocity can be given while the source
    // stays at z = 5.
    backend->setMotion(v, {0, 0, 5}, {0, 0, -343.3f / 2});
    backend->update(0);
    // Rendered without the lead of hear(), so exactly 0.1 s passes. At level 1 the factor c / (c -
    // c/2) = 2 takes the clip to 0.2 s.
    backend->render(kRate / 10);
    EXPECT_NEAR(mixer->time(v), level == 0 ? 0.1 : 0.2, 0.01);
    mixer->removeVoice(v);
  }
}

TEST_F(Loopback, ClipsOutliveNoVoiceAndBuffersAreReused) {
  auto clip = tone(0.5);
  VoiceId a = mixer->addVoice();
  VoiceId b = mixer->addVoice();
  mixer->setClip(a, clip);
  mixer->setClip(b, clip);
  mixer->play(a);
  mixer->play(b);
  // Both voices start together on the same samples, so their waves add up and one alone is half as
  // loud.
  double both = hear(0.05).both();
  mixer->removeVoice(a);
  clip.reset();
  mixer->update(0);  // sweeps buffers of dead clips: b's clip still lives
  EXPECT_NEAR(hear(0.05).both(), both / 2, 0.05 * both);
}
