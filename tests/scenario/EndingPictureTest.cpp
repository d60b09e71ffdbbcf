// Each level's ending as the window build draws it: whatever the result
// scene does with her (sitting down, jumping up, bending over, bathing),
// her cap, her glasses, the shampoo's foam and the green hair stay on her
// head, and the view it closes on shows her face, turned to it. The
// pictures are read by colour: her head is where her skin and her brown
// hair or her glasses touch what she wears on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ScenarioRun.h"
#include "engine/render/Bitmap.h"

namespace {

using namespace scenario;

enum class Paint { other, skin, hair, cap, glasses, green, foam };

// Her colours under the house's lights, by hue (degrees), saturation and
// brightness: the cap is red fabric, the glasses near black, the hair dark
// brown, the dyed hair green and the foam pure white.
Paint paintOf(glm::u8vec4 p) {
  const float r = p.r, g = p.g, b = p.b;
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi < 70) return Paint::glasses;
  if (lo > 230) return Paint::foam;
  const float sat = (hi - lo) / hi;
  if (g > r + 40 && g > b + 40) return Paint::green;
  if (hi != r || sat < 0.3f) return Paint::other;
  const float hue = 60 * (g - b) / (hi - lo);
  if (hue < 12) return sat > 0.6f ? Paint::cap : Paint::other;
  if (hue < 30 && sat > 0.5f && hi < 140) return Paint::hair;
  // The wooden floors share her skin's hue but are more saturated.
  if (hue >= 32 && hue < 45 && sat > 0.33f && sat < 0.56f && hi > 110) return Paint::skin;
  return Paint::other;
}

struct Box {
  int x0, y0, x1, y1;  // inclusive
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

Box grown(Box b, int by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

struct Blob {
  Box box;
  int size = 0;
  int id = 0;
};

class Picture {
 public:
  explicit Picture(const std::string& file) : b_(engine::loadBitmap(file)), paint_(b_.width * b_.height) {
    for (int y = 0; y < b_.height; ++y)
      for (int x = 0; x < b_.width; ++x) paint_[y * b_.width + x] = paintOf(b_.pixel(x, y));
  }

  // The patches of one paint, four-connected; each pixel keeps the number
  // of its patch for `touching`.
  std::vector<Blob> blobs(Paint paint) {
    std::vector<Blob> out;
    label_.assign(paint_.size(), -1);
    std::vector<int> todo;
    for (int start = 0; start < static_cast<int>(paint_.size()); ++start) {
      if (label_[start] >= 0 || paint_[start] != paint) continue;
      Blob blob{{b_.width, b_.height, -1, -1}, 0, static_cast<int>(out.size())};
      todo.assign(1, start);
      label_[start] = blob.id;
      while (!todo.empty()) {
        const int i = todo.back(), x = i % b_.width, y = i / b_.width;
        todo.pop_back();
        ++blob.size;
        blob.box = {std::min(blob.box.x0, x), std::min(blob.box.y0, y), std::max(blob.box.x1, x),
                    std::max(blob.box.y1, y)};
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy, n = ny * b_.width + nx;
          if (nx < 0 || ny < 0 || nx >= b_.width || ny >= b_.height || label_[n] >= 0 || paint_[n] != paint) continue;
          label_[n] = blob.id;
          todo.push_back(n);
        }
      }
      out.push_back(blob);
    }
    return out;
  }

  // How many pixels of `paint` lie within `reach` pixels of the patch.
  int touching(const Blob& blob, Paint paint, int reach = 3) const {
    int n = 0;
    const Box around = grown(blob.box, reach);
    for (int y = std::max(around.y0, 0); y <= std::min(around.y1, b_.height - 1); ++y)
      for (int x = std::max(around.x0, 0); x <= std::min(around.x1, b_.width - 1); ++x)
        n += paint_[y * b_.width + x] == paint && near(blob, x, y, reach);
    return n;
  }

  int count(Paint paint, Box in) const {
    int n = 0;
    for (int y = std::max(in.y0, 0); y <= std::min(in.y1, b_.height - 1); ++y)
      for (int x = std::max(in.x0, 0); x <= std::min(in.x1, b_.width - 1); ++x) n += paint_[y * b_.width + x] == paint;
    return n;
  }
  int area() const { return b_.width * b_.height; }
  int width() const { return b_.width; }

 private:
  bool near(const Blob& blob, int x, int y, int reach) const {
    for (int v = std::max(y - reach, 0); v <= std::min(y + reach, b_.height - 1); ++v)
      for (int u = std::max(x - reach, 0); u <= std::min(x + reach, b_.width - 1); ++u)
        if (label_[v * b_.width + u] == blob.id) return true;
    return false;
  }

  engine::Bitmap b_;
  std::vector<Paint> paint_;
  std::vector<int> label_;
};

// One picture of an ending: what she wears on top of her head (the cap,
// or the green hair after the bath) and what else must be on it.
struct Shot {
  const char* file;
  Paint top;
  std::vector<Paint> alsoOnHead;
};

std::string nameOf(Paint p) {
  static const char* const names[] = {"other", "skin", "hair", "cap", "glasses", "green hair", "foam"};
  return names[static_cast<int>(p)];
}

// The patch of `top` paint that sits on her head: it touches her face and,
// more, her hair or glasses (seen from behind, little of her face shows;
// the green hair covers the brown). A red rug or dress on a wooden floor
// touches the floor's grain but hardly any skin; a cap off her head
// touches neither. None when no such patch is in the picture.
std::optional<Box> topOfHead(Picture& pic, Paint top) {
  for (const Blob& blob : pic.blobs(top)) {
    if (blob.size < 150 || blob.size > pic.area() / 60) continue;
    const int skin = pic.touching(blob, Paint::skin);
    const int hairOrGlasses = pic.touching(blob, Paint::hair) + pic.touching(blob, Paint::glasses);
    if (skin >= 12 && hairOrGlasses >= 30 && 2 * hairOrGlasses >= skin) return blob.box;
  }
  return std::nullopt;
}

void expectOnHerHead(const Outcome& r, const Shot& shot) {
  SCOPED_TRACE(shot.file);
  Picture pic(r.dir + "/" + shot.file);
  const std::optional<Box> top = topOfHead(pic, shot.top);
  ASSERT_TRUE(top) << "no " << nameOf(shot.top) << " on her head";
  const Box head = grown(*top, std::max(top->width(), top->height()));
  // The foam piles up on top of the cap; the rest sits on her head.
  const Box above{top->x0, top->y0 - top->height() * 2, top->x1, top->y0};
  for (Paint p : shot.alsoOnHead)
    EXPECT_GT(pic.count(p, p == Paint::foam ? above : head), 12) << nameOf(p) << " on her head";
}

// Her skin and her hair under what she wears on her head, in a box as wide
// as it and about as tall as her face. Seen from the front or the side her
// face fills it with skin, her hair only at its edges; seen from behind or
// from above it is mostly her hair, whatever skin her raised arms bring in.
struct FaceCount {
  int skin = 0, hair = 0;
  bool shown() const { return skin >= 150 && skin >= 5 * hair; }
};

FaceCount faceUnder(const Picture& pic, Box top) {
  const Box face{top.x0, top.y0 + top.height() / 2, top.x1, top.y1 + top.width() * 3 / 4};
  return {pic.count(Paint::skin, face), pic.count(Paint::hair, face)};
}

struct Ending {
  int level;
  std::vector<Shot> shots;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << "level " << e.level; }

class EndingPicture : public testing::TestWithParam<Ending> {};

TEST_P(EndingPicture, WhatSheWearsStaysOnHerHead) {
  const Ending& e = GetParam();
  // Frames of 0.1 s: the script runs her through her route in under a minute.
  Outcome r = runScenario("ending-" + std::to_string(e.level) + ".json", "--fixed-dt 0.1", true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.events("error").empty()) << r.events("error")[0];
  EXPECT_TRUE(r.events("script", {{"status", "ignored"}}).empty());
  ASSERT_EQ(r.events("active", {{"obj", "CompletePanel"}, {"on", true}}).size(), 1u) << "the prank worked";
  for (const Shot& shot : e.shots) expectOnHerHead(r, shot);
  // Once the completion panel shows, its card stands at the right and the
  // view frames her head beside it, undimmed: what she wears on it touches
  // her face or hair left of the card, and her face, turned to the view,
  // shows under it.
  ASSERT_EQ(r.events("script", {{"status", "ran"}}).size(), r.events("script").size());
  Picture done(r.dir + "/done.png");
  bool headShown = false;
  FaceCount face;
  for (const Blob& blob : done.blobs(e.level == 3 ? Paint::green : Paint::cap)) {
    if (blob.size < 150 || blob.size > done.area() / 30 || blob.box.x1 >= done.width() / 2) continue;
    if (done.touching(blob, Paint::skin) + done.touching(blob, Paint::hair) < 12) continue;
    headShown = true;
    const FaceCount here = faceUnder(done, blob.box);
    if (here.skin > face.skin) face = here;
  }
  EXPECT_TRUE(headShown) << "her head beside the completion panel";
  EXPECT_TRUE(face.shown()) << "her face toward the view: " << face.skin << " pixels of skin, " << face.hair
                            << " of hair under what she wears on her head";
}

const Paint kCap = Paint::cap, kGlasses = Paint::glasses;

INSTANTIATE_TEST_SUITE_P(Levels, EndingPicture,
                         testing::Values(Ending{1,
                                                {{"seated.png", kCap, {kGlasses}}, {"pricked.png", kCap, {kGlasses}}}},
                                         Ending{2, {{"hurt.png", kCap, {kGlasses}}, {"hurt2.png", kCap, {kGlasses}}}},
                                         Ending{3,
                                                {{"result.png", kCap, {}},
                                                 {"tub.png", kCap, {}},
                                                 {"foam.png", kCap, {Paint::foam}},
                                                 {"green.png", Paint::green, {}},
                                                 {"shocked.png", Paint::green, {kGlasses}}}},
                                         Ending{4, {{"hurt.png", kCap, {kGlasses}}, {"hurt2.png", kCap, {kGlasses}}}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
