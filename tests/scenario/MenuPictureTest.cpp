// The menu as the window build draws it: the sound button shows its "off"
// picture after one tap and its "on" picture again after the second.
#include <gtest/gtest.h>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

// A point on the sound button's face below its speaker (the button is 100
// reference pixels wide, 210 left of the centre and 52 above the bottom of
// the 1280x720 screen).
constexpr int kFaceX = 430, kFaceY = 652;

// Green minus red: the "on" face is teal, the "off" face grey.
int tealness(const std::string& file) {
  engine::Bitmap b = engine::loadBitmap(file);
  glm::u8vec4 p = b.pixel(kFaceX * b.width / 1280, kFaceY * b.height / 720);
  return int(p.g) - int(p.r);
}

TEST(MenuPicture, SoundButtonShowsOffAfterOneTapAndOnAfterTwo) {
  Outcome r = runScenario("sound-pictures.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.events("error").empty()) << r.events("error")[0];
  EXPECT_GT(tealness(r.dir + "/before.png"), 80);
  EXPECT_LT(std::abs(tealness(r.dir + "/off.png")), 40);
  EXPECT_GT(tealness(r.dir + "/on.png"), 80);
}

}  // namespace
