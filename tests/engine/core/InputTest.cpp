// Named virtual buttons and axes, sampled once per frame.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks that button and axis writes become readable only through sample(), with down and up
// marking the sample at which held changes. The button tests write, sample and then compare a
// whole frame's flags through expectState(), so a missing or extra edge shows as well as a wrong
// level. Sources 0 and 1 write to the same name and are combined into one reading.
struct State {
  bool held, down, up;
};

State read(const Input& in, const char* name) {
  return {in.getButton(name), in.getButtonDown(name), in.getButtonUp(name)};
}

void expectState(const Input& in, const char* name, State want, int frame) {
  State got = read(in, name);
  EXPECT_EQ(got.held, want.held) << "held, frame " << frame;
  EXPECT_EQ(got.down, want.down) << "down, frame " << frame;
  EXPECT_EQ(got.up, want.up) << "up, frame " << frame;
}

TEST(Input, PressHoldsForExactlyOneFrame) {
  Input in;
  in.press("Fire");
  EXPECT_FALSE(in.getButton("Fire"));  // seen from the next sample on
  const std::vector<State> frames = {{true, true, false}, {false, false, true}, {false, false, false}};
  for (size_t f = 0; f < frames.size(); ++f) {
    in.sample();
    expectState(in, "Fire", frames[f], static_cast<int>(f));
  }
}

TEST(Input, HoldLastsUntilReleasedByEverySource) {
  Input in;
  in.setButton("Jump", true, 0);
  in.sample();
  expectState(in, "Jump", {true, true, false}, 0);
  in.setButton("Jump", true, 1);
  in.sample();
  expectState(in, "Jump", {true, false, false}, 1);
  // Source 1 still holds the button, so source 0 letting go gives neither an up nor a new down.
  in.setButton("Jump", false, 0);
  in.sample();
  expectState(in, "Jump", {true, false, false}, 2);
  in.setButton("Jump", false, 1);
  in.sample();
  expectState(in, "Jump", {false, false, true}, 3);
  expectState(in, "Unknown", {false, false, false}, 3);
}

TEST(Input, TapBetweenTwoSamplesIsStillSeenForOneFrame) {
  Input in;
  in.setButton("Fire", true);
  // Both writes land before one sample, yet the press is kept: frame 0 reads held and down, and up
  // follows a frame later.
  in.setButton("Fire", false);
  in.sample();
  expectState(in, "Fire", {true, true, false}, 0);
  in.sample();
  expectState(in, "Fire", {false, false, true}, 1);
}

TEST(Input, AxisReadsTheStrongestSource) {
  Input in;
  in.setAxis("Horizontal", 0.3f, 0);
  // Strength is the size without the sign: 0.8 beats 0.3, and the reading stays negative.
  in.setAxis("Horizontal", -0.8f, 1);
  EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);  // until sampled
  in.sample();
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.8f);
  in.setAxis("Horizontal", 0, 1);
  in.sample();
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.3f);
  in.setAxis("Horizontal", 0, 0);
  in.sample();
  EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
}

}  // namespace
