/*
 * Checks a player that runs one named clip at a time, once or looping, by stepping it and reading
 * what it writes to a recording sink.
 */
#include "engine/anim/LegacyAnimation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RecordingSink.h"
#include "engine/core/ContentError.h"

using namespace engine;

namespace {

// Moves Lid from y 0 to 2 in 1 s, so the expected y is twice the clip time.
std::shared_ptr<const Clip> slide() {
  return std::make_shared<const Clip>(Clip::fromJson(
      nlohmann::json::parse(
          R"({"tracks": [{"path": "Lid", "prop": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}]})"),
      "slide.clip.json"));
}

struct Player : testing::Test {
  LegacyAnimation anim;
  RecordingSink sink;
  void SetUp() override {
    anim.addClip("Open", slide(), false);
    anim.addClip("Bob", slide(), true);
  }
};

TEST_F(Player, OneShotStopsAtItsEndAndWritesItsLastPoseOnce) {
  EXPECT_FALSE(anim.isPlaying());
  anim.play("Open");
  EXPECT_TRUE(anim.isPlaying("Open"));
  anim.advance(0.5f);
  anim.sample(sink);
  EXPECT_FLOAT_EQ(sink.positions["Lid"].y, 1.0f);
  // 1.25 s overshoots the end: playing is already false, yet the next sample must still write the
  // final pose, y 2. Later samples write nothing.
  anim.advance(0.75f);
  EXPECT_FALSE(anim.isPlaying());
  anim.sample(sink);
  EXPECT_FLOAT_EQ(sink.positions["Lid"].y, 2.0f);
  int writes = sink.writes;
  anim.advance(0.1f);
  anim.sample(sink);
  EXPECT_EQ(sink.writes, writes);
}

TEST_F(Player, LoopKeepsPlayingAndWraps) {
  anim.play("Bob");
  // 1.25 wraps to 0.25, hence y 0.5.
  anim.advance(1.25f);
  anim.sample(sink);
  EXPECT_TRUE(anim.isPlaying("Bob"));
  EXPECT_FLOAT_EQ(sink.positions["Lid"].y, 0.5f);
}

TEST_F(Player, PlayRestartsAndStopEnds) {
  anim.play("Bob");
  anim.advance(0.5f);
  // Replaying the current clip restarts it, unlike ControllerState::play.
  anim.play("Bob");
  EXPECT_FLOAT_EQ(anim.time(), 0.0f);
  anim.play("Open");
  EXPECT_FALSE(anim.isPlaying("Bob"));
  anim.stop();
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(anim.current(), "");
  anim.sample(sink);
  EXPECT_EQ(sink.writes, 0);
}

TEST_F(Player, UnknownClipIsAnError) {
  EXPECT_THROW(anim.play("Close"), ContentError);
  // A null clip is refused when added, not when played.
  EXPECT_THROW(anim.addClip("Empty", nullptr, false), ContentError);
}

}  // namespace
