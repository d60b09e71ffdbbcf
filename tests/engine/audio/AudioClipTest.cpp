/*
 * Loads small sound fixtures and checks their format, length and loudness, the wording of load
 * errors, and that samples are decoded late. Loading settles name, channels, rate and length; the
 * first call for samples does the decoding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"

using namespace engine;

namespace {

std::filesystem::path data(const std::string& name) {
  return std::filesystem::path(PH_TEST_DATA) / "engine/audio/data" / name;
}

// Largest distance from zero over all channels, 0 for no samples. Widening to int first leaves
// room for 32768, which 16 bits cannot hold.
int peak(const AudioClip& c) {
  int p = 0;
  for (auto s : c.samples()) p = std::max(p, std::abs(static_cast<int>(s)));
  return p;
}

}  // namespace

TEST(AudioClip, DecodesWavAndOgg) {
  struct Case {
    std::string file;
    int channels;
    double seconds;
  };
  for (const Case& c : {Case{"half-second.wav", 1, 0.5}, Case{"quarter-second-stereo.ogg", 2, 0.25}}) {
    SCOPED_TRACE(c.file);
    auto clip = AudioClip::load(data(c.file), "sounds/" + c.file);
    EXPECT_EQ(clip->name(), "sounds/" + c.file);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), 8000);
    // The margin allows for lossy Ogg coding.
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
    // The fixtures are sines at half of full scale.
    EXPECT_NEAR(peak(*clip), 16384, 800);
  }
}

TEST(AudioClip, BadFilesAreErrorsNamingTheClip) {
  struct Case {
    std::string file;
    std::string why;
  };
  for (const Case& c : {Case{"missing.wav", "file not found"}, Case{"not-audio.wav", "cannot decode"},
                        Case{"three-channels.wav", "has 3 channels"}, Case{"cut-short.ogg", "cut short"}}) {
    SCOPED_TRACE(c.file);
    try {
      AudioClip::load(data(c.file), "sounds/" + c.file);
      FAIL() << "no error";
    } catch (const ContentError& e) {
      std::string msg = e.what();
      // Errors must quote the name passed to load, not the path on disk, and stay on one line.
      EXPECT_NE(msg.find("'sounds/" + c.file + "'"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.why), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
  }
}

TEST(AudioClip, LoadReadsTheHeaderAndDecodesOnFirstUse) {
  // A copy that is swapped for a broken file after the load: only a clip
  // that decodes late meets the broken one.
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side from overwriting each other's copy.
  fs::path copy = fs::path(testing::TempDir()) / ("late-" + std::to_string(::getpid()) + ".ogg");
  fs::copy_file(data("quarter-second-stereo.ogg"), copy, fs::copy_options::overwrite_existing);
  auto clip = AudioClip::load(copy, "sounds/late.ogg");
  EXPECT_NEAR(clip->length(), 0.25, 1e-3);
  EXPECT_EQ(clip->channels(), 2);
  fs::copy_file(data("not-audio.wav"), copy, fs::copy_options::overwrite_existing);

  // samples() meets the broken file, returns nothing and keeps the reason for decodeError();
  // decode() reports the same failure by throwing.
  EXPECT_TRUE(clip->samples().empty()) << "plays silence";
  EXPECT_NE(clip->decodeError().find("audio clip 'sounds/late.ogg': cannot decode"), std::string::npos)
      << clip->decodeError();
  EXPECT_THROW(clip->decode(), ContentError);
  EXPECT_NEAR(clip->length(), 0.25, 1e-3) << "the length stays the header's";
  fs::remove(copy);
}
