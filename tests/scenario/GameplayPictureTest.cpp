// The gameplay screens as the window build draws them: the briefing with its
// play button, play with the HUD (pause button, movement stick) and the
// teacher's corner view, and the completion panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

struct Shot {
  engine::Bitmap b;
  glm::ivec3 at(int x, int y) const {
    glm::u8vec4 p = b.pixel(x * b.width / 1280, y * b.height / 720);
    return {p.r, p.g, p.b};
  }
  bool white(int x, int y) const { return glm::all(glm::greaterThan(at(x, y), glm::ivec3(235))); }
  // How sharply two columns (or rows) of pixels differ: a seam between two
  // views.
  float seam(glm::ivec2 a, glm::ivec2 b, glm::ivec2 step, int n) const {
    float sum = 0;
    for (int i = 0; i < n; ++i) {
      glm::ivec3 d = at(a.x + step.x * i, a.y + step.y * i) - at(b.x + step.x * i, b.y + step.y * i);
      sum += std::abs(d.x) + std::abs(d.y) + std::abs(d.z);
    }
    return sum / n;
  }
  // The corner view's left and top edges stand out from the main view.
  bool cornerView() const {
    return seam({944, 230}, {950, 230}, {0, 10}, 20) > 60 && seam({960, 212}, {960, 219}, {10, 0}, 29) > 30;
  }
};

Shot shot(const Outcome& r, const char* name) { return {engine::loadBitmap(r.dir + "/" + name)}; }

TEST(GameplayPicture, BriefingPlayAndCompletion) {
  Outcome r = runScenario("gameplay-pictures.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.events("error").empty()) << r.events("error")[0];

  Shot brief = shot(r, "brief.png");
  EXPECT_TRUE(brief.white(560, 535)) << "the play button under the objective";
  EXPECT_LT(brief.at(100, 100).x, 80) << "the briefing dims the house";
  EXPECT_FALSE(brief.cornerView());

  Shot play = shot(r, "play.png");
  glm::ivec3 pause = play.at(1220, 75);
  EXPECT_TRUE(pause.x > 220 && pause.y > 130 && pause.y < 210 && pause.z < 110) << "the orange pause button";
  // The knob is a pale translucent disc: read against the wall beside the
  // stick, whatever colour the wallpaper is.
  glm::ivec3 knob = play.at(150, 570);
  glm::ivec3 wall = play.at(20, 570);
  EXPECT_TRUE(knob.x > wall.x + 30 && std::abs(knob.x - knob.z) < 40) << "the movement stick's knob";
  EXPECT_TRUE(play.cornerView()) << "the teacher's corner view";

  // The completion panel stands at the right edge and leaves the ending
  // beside it undimmed.
  Shot done = shot(r, "complete.png");
  glm::ivec3 panel = done.at(966, 330);
  EXPECT_TRUE(panel.x > 235 && panel.y > 230 && panel.z > 200) << "the completion panel";
  EXPECT_TRUE(done.white(986, 430)) << "its next button, between HOME and MAP";
}

// WCAG's relative luminance of a pixel.
double luminance(glm::ivec3 p) {
  auto lin = [](int c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p.x) + 0.7152 * lin(p.y) + 0.0722 * lin(p.z);
}

// The contrast of the countdown's yellow digits (their median) over the
// brightest of the pill behind them, inside its rounded ends and away from
// the digits' soft edges.
double timerContrast(const Shot& s) {
  auto digit = [](glm::ivec3 p) { return p.x > 200 && p.y > 160 && p.z < 150; };
  std::vector<double> text;
  double back = 0;
  for (int y = 68; y < 136; ++y)
    for (int x = 50; x < 136; ++x) {
      glm::ivec3 p = s.at(x, y);
      if (digit(p)) {
        text.push_back(luminance(p));
        continue;
      }
      bool nearDigit = false;
      for (int dy = -3; dy <= 3 && !nearDigit; ++dy)
        for (int dx = -3; dx <= 3 && !nearDigit; ++dx) nearDigit = digit(s.at(x + dx, y + dy));
      if (!nearDigit) back = std::max(back, luminance(p));
    }
  if (text.empty()) return 0;
  std::nth_element(text.begin(), text.begin() + text.size() / 2, text.end());
  return (text[text.size() / 2] + 0.05) / (back + 0.05);
}

TEST(GameplayPicture, TheCountdownReadsOverEveryRoom) {
  Outcome r = runScenario("timer-contrast.json", "", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.events("seen").empty()) << "the HUD stays up";
  for (const char* room : {"bedroom.png", "bathroom.png", "entry.png", "hallway.png"}) {
    double contrast = timerContrast(shot(r, room));
    EXPECT_GE(contrast, 4.5) << room;
  }
}

}  // namespace
