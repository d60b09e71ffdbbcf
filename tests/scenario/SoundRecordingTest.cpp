// The window build's sound as an ear hears it. The sound device is OpenAL
// Soft's wave writer, so the run's whole mix lands in a WAV file; one run
// plays the menu (sound switched off and on again), the level select and
// level 1: the briefing, a walk and a stand, the prank and the end of her
// route, with the music at 60 % and the effects at 50 %. Each sound is
// looked for in the recording by its own waveform, where the game's events
// say it belongs and where it must not be, and the tune and her greeting
// are heard at their own volumes times the player's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "Recording.h"
#include "ScenarioRun.h"

namespace {

using namespace scenario;

// Mono at the clips' own rate, no limiter and no dither: the mix is the sum
// of the clips at their gains, sample for sample.
const char* kDeviceConf =
    "[general]\nfrequency = 22050\nchannels = mono\nsample-type = float32\noutput-limiter = false\n"
    "dither = false\nperiod_size = 256\n[wave]\nfile = mix.wav\n";

// How alike the mix must be to a clip to count as hearing it, and below
// which it is not there.
constexpr double kHeard = 0.8, kAbsent = 0.4;
// How far from its moment a sound may start: a frame of a loaded machine
// and the device's mixing period.
constexpr double kSlack = 0.2;
// The loudest sample that is still silence.
constexpr float kSilence = 1e-4f;
// The player's volumes the script stores, and the sources' own in the
// content: the menu tune's, and her greeting's.
constexpr double kMusic = 0.6, kEffects = 0.5, kTuneVolume = 0.45, kGreetingVolume = 1.0;

// How loud the recording is from `at` against the clip alone over the
// clip's [from, to) seconds, the clip starting at `at`.
double gainOf(const Sound& mix, const Sound& clip, double at, double from, double to) {
  return mix.level(at + from, at + to) / clip.level(from, to);
}

// One run, listened to for each sound in turn: CTest runs every test in a
// process of its own, and the run takes 35 s. Its script leaves a second
// or so between a step and the one that needs it done: on a loaded machine
// the first frames and a scene load can take seconds, and a frame longer
// than 1/3 s gives the game's clock only 1/3 s.
class SoundRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device writes its file in the run's folder, the working directory.
    std::string conf = ::testing::TempDir() + "prankhouse-wave-" + std::to_string(::getpid()) + ".conf";
    std::ofstream(conf) << kDeviceConf;
    run = runRealTime("listen-menu-and-level-1.json", "ALSOFT_DRIVERS=wave ALSOFT_CONF='" + conf + "'", "--ads none");
    std::remove(conf.c_str());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(run.events("error").empty()) << run.events("error")[0];
    ASSERT_TRUE(run.events("script", {{"status", "ignored"}}).empty())
        << run.events("script", {{"status", "ignored"}})[0];
    ASSERT_NO_THROW(mix = readRecording(run.dir + "/mix.wav")) << run.err;
    ASSERT_EQ(mix.rate, 22050);
    // The device starts recording before the first frame; the mix is
    // silent until the menu tune starts as the menu loads.
    double first = mix.firstSound(kSilence);
    Sound tune = clip("menuTune"), opening{tune.rate, tune.span(0, 0.8)};
    ASSERT_GT(bestStart(mix, opening, first - 0.05, first + 0.05).score, kHeard)
        << "the recording does not begin with the menu tune, so its times cannot be matched with the trace's";
    offset = first - run.events("audio", {{"op", "play"}}).at(0)["rt"].get<double>();
  }

  static Sound clip(const std::string& name) { return loadClip(PH_CONTENT "/sounds/" + name + ".ogg"); }

  // When the n-th trace event of `ev` matching `keys` happened, in
  // recording seconds.
  double when(const std::string& ev, const json& keys, int n = 0) const {
    std::vector<json> all = run.events(ev, keys);
    if (static_cast<int>(all.size()) <= n) throw std::runtime_error("no " + ev + " event " + keys.dump());
    return all[n]["rt"].get<double>() + offset;
  }
  // When script step n ran, in recording seconds.
  double step(int n) const { return run.step(n)["rt"].get<double>() + offset; }

  void menuTune() const {
    SCOPED_TRACE("the menu tune");
    Sound tune = clip("menuTune");
    EXPECT_GT(loopHeard(mix, tune, offset + 0.1, when("call", {{"op", "SoundToggle"}}) - 0.05), kHeard);
    // Up to the PLAY click: its own sound and the ad it brings are not the tune.
    EXPECT_GT(loopHeard(mix, tune, when("call", {{"op", "SoundToggle"}}, 1) + 0.2, step(2) - 0.05), kHeard);
  }

  // Music and effects each at their own volume.
  void gains() const {
    SCOPED_TRACE("the music and effects volumes");
    double first = mix.firstSound(kSilence);
    EXPECT_NEAR(gainOf(mix, clip("menuTune"), first, 0, 2.5), kTuneVolume * kMusic, 0.02);
    Sound greeting = clip("goodMorning");
    Heard heard = bestStart(mix, greeting, when("active", {{"obj", "MorningCam"}, {"on", true}}) - 0.5,
                            when("active", {{"obj", "MorningCam"}, {"on", true}}) + 0.5);
    // Past the tap of the PLAY button that opened her view.
    EXPECT_NEAR(gainOf(mix, greeting, heard.at, 0.3, greeting.seconds()), kGreetingVolume * kEffects, 0.03);
  }

  void soundSwitch() const {
    SCOPED_TRACE("the sound switch");
    double off = when("call", {{"op", "SoundToggle"}}), on = when("call", {{"op", "SoundToggle"}}, 1);
    EXPECT_GT(mix.level(off - 0.6, off - 0.05), 0.01);
    EXPECT_LT(mix.level(off + 0.15, on - 0.02), kSilence / 10) << "between " << off << " and " << on << " s";
    EXPECT_GT(mix.level(on + 0.15, on + 0.7), 0.01);
    EXPECT_GT(loopHeard(mix, clip("menuTune"), on + 0.15, on + 0.9), kHeard);
  }

  void typing() const {
    SCOPED_TRACE("the typing");
    Sound typing = clip("typing");
    double first = when("text", {{"obj", "BriefingText"}});
    double typed = when("interactable", {{"obj", "PlayBt"}, {"on", true}});
    ASSERT_GT(typed - first, 1.5);
    EXPECT_GT(loopHeard(mix, typing, first + 0.05, typed - 0.05), kHeard);
    EXPECT_LT(loopHeard(mix, typing, typed + 0.15, step(4) - 0.02), kAbsent);
  }

  void footsteps() const {
    SCOPED_TRACE("his footsteps");
    Sound steps = clip("playerStep");
    double walk = step(7), stand = walk + 1.5;
    std::vector<Heard> heard = starts(mix, steps, walk - 0.05, stand + 0.05, kHeard, 0.2);
    // 4.5 m at 3 m/s: a step as he sets off and one each 1.4 m.
    ASSERT_GE(heard.size(), 3u) << "steps heard between " << walk << " and " << stand << " s";
    EXPECT_LT(heard.front().at - walk, kSlack);
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_NEAR(heard[i].at - heard[i - 1].at, 1.4 / 3.0, 0.1);
    EXPECT_TRUE(starts(mix, steps, stand + 0.2, step(8) - 0.05, kAbsent, 0.2).empty());
    // He stood before the walk too, from the moment he had the controls.
    double controls = when("active", {{"obj", "Joystick"}, {"on", true}});
    EXPECT_TRUE(starts(mix, steps, controls, walk - 0.05, kAbsent, 0.2).empty());
  }

  void herSounds() const {
    SCOPED_TRACE("her greeting and her moan");
    double opened = when("active", {{"obj", "MorningCam"}, {"on", true}});
    Heard greeting = bestStart(mix, clip("goodMorning"), opened - 0.5, opened + 0.5);
    EXPECT_GT(greeting.score, kHeard);
    EXPECT_NEAR(greeting.at, opened, kSlack);

    double sat = when("anim", {{"obj", "Teacher"}, {"state", "Needle"}});
    Heard moan = bestStart(mix, clip("moan"), sat, sat + 3.0);
    EXPECT_GT(moan.score, kHeard);
    EXPECT_NEAR(moan.at, sat + 1.472, kSlack);
  }

  Outcome run;
  Sound mix;
  double offset = 0;  // recording seconds at the run's real time 0
};

TEST_F(SoundRecording, EachSoundIsHeardWhereItBelongsAndNowhereElse) {
  menuTune();
  gains();
  soundSwitch();
  typing();
  footsteps();
  herSounds();
}

}  // namespace
