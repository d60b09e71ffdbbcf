/*
 * Draws text, shapes, images and the debug overlay with the UI painter and checks the pixels that
 * come out. Most tests pass their drawing calls to paint(), which runs them inside one painter
 * frame over black and returns the picture; inkBounds() then finds where text landed, while shapes
 * are checked at single pixels. The font tests replace the fixture's painter with one that looks
 * in another folder. Drawing has to happen between the painter's beginFrame and endFrame, and the
 * pixels are read after that.
 */
#include "GlFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/DebugOverlay.h"

namespace engine {
namespace {

const glm::vec4 kWhite{1, 1, 1, 1};

// Bounds of the pixels that differ from black: min x, min y, max x, max y
// (top-down rows); all -1 when there are none.
glm::ivec4 inkBounds(const Bitmap& image, UiRect area) {
  // -1 marks that no ink was found yet, so callers test x >= 0 to learn whether anything was
  // drawn.
  glm::ivec4 bounds{-1, -1, -1, -1};
  for (int y = int(area.min.y); y < int(area.max.y); ++y)
    for (int x = int(area.min.x); x < int(area.max.x); ++x) {
      glm::u8vec4 p = image.pixel(x, y);
      // Faint pixels count as black: (19, 19, 19) adds up to 57 and is skipped, (20, 20, 20) adds
      // up to 60 and counts.
      if (p.r + p.g + p.b < 60) continue;
      // The first ink pixel sets all four bounds; without this the minima would stay at -1.
      if (bounds.x < 0) bounds = {x, y, x, y};
      bounds = {std::min(bounds.x, x), std::min(bounds.y, y), std::max(bounds.z, x), std::max(bounds.w, y)};
    }
  return bounds;
}

class UiPainterTest : public GlFixture {
 protected:
  // A frame with only UI on black.
  template <class Paint> Bitmap paint(Paint&& draw) {
    renderer->beginFrame(kWidth, kHeight);
    renderer->endFrame();
    painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
    draw();
    painter->endFrame();
    return renderer->readPixels();
  }
};

TEST_F(UiPainterTest, FindsTheDejaVuFonts) { EXPECT_EQ(painter->fontWarning(), ""); }

TEST_F(UiPainterTest, MissingFontsFallBackWithAWarning) {
  // Destroys the fixture's painter first; assigning the new one directly would build it while the
  // old one still lives.
  painter.reset();
  painter = std::make_unique<UiPainter>(std::vector<std::string>{"no-such-folder"});
  EXPECT_NE(painter->fontWarning().find("DejaVuSans.ttf"), std::string::npos);
  Bitmap shot = paint([&] { painter->text({{0, 0}, {320, 240}}, "Hello", {24, kWhite}); });
  EXPECT_GE(inkBounds(shot, {{0, 0}, {320, 240}}).x, 0) << "no text drawn with the fallback";
}

// A half-installed font package: the fonts are there, but cut short or
// empty. They are refused with one line and the built-in font draws.
TEST_F(UiPainterTest, DamagedFontsFallBackWithAWarning) {
  auto folder = std::filesystem::temp_directory_path() / ("ph-bad-fonts-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "DejaVuSans.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  // Keeps the start of a real font file and cuts off the rest, while the bold file below is left
  // with no bytes, so each kind of damage is met once.
  std::filesystem::resize_file(folder / "DejaVuSans.ttf", 2000);
  std::ofstream(folder / "DejaVuSans-Bold.ttf", std::ios::trunc).close();
  painter.reset();
  painter = std::make_unique<UiPainter>(std::vector<std::string>{folder.string()});
  // The folder may go only after the constructor has looked at it; the text drawn below has to
  // manage without it.
  std::filesystem::remove_all(folder);
  const std::string& warning = painter->fontWarning();
  // Both damaged files must be reported in a single line.
  EXPECT_EQ(warning.find('\n'), std::string::npos);
  EXPECT_NE(warning.find("DejaVuSans.ttf' is cut short"), std::string::npos) << warning;
  EXPECT_NE(warning.find("DejaVuSans-Bold.ttf' is empty"), std::string::npos) << warning;
  Bitmap shot = paint([&] { painter->text({{0, 0}, {320, 240}}, "Hello", {24, kWhite}); });
  EXPECT_GE(inkBounds(shot, {{0, 0}, {320, 240}}).x, 0) << "no text drawn with the fallback";
}

// One case of the alignment test. The expected centre is a fraction of the box, so (0.5, 0.5) is
// its middle.
struct Alignment {
  HAlign horizontal;
  VAlign vertical;
  glm::vec2 expectedCentre;  // of the ink, within the 300 × 200 box at (10, 20)
};

TEST_F(UiPainterTest, TextIsAlignedInItsRect) {
  const UiRect box{{10, 20}, {310, 220}};
  const Alignment cases[] = {
      {HAlign::Left, VAlign::Top, {0.15f, 0.1f}},
      {HAlign::Centre, VAlign::Middle, {0.5f, 0.5f}},
      {HAlign::Right, VAlign::Bottom, {0.85f, 0.9f}},
  };
  for (const Alignment& a : cases) {
    TextStyle style{28, kWhite, a.horizontal, a.vertical};
    Bitmap shot = paint([&] { painter->text(box, "Pranks", style); });
    glm::ivec4 ink = inkBounds(shot, {{0, 0}, {320, 240}});
    ASSERT_GE(ink.x, 0);
    // Takes the middle of the ink and turns it into a fraction of the box: ink centred on pixel
    // (160, 120) gives (150, 100) / (300, 200) = (0.5, 0.5). The tolerance of 0.08 below is 24
    // pixels across and 16 down.
    glm::vec2 centre = (glm::vec2(ink.x + ink.z, ink.y + ink.w) * 0.5f - box.min) / (box.max - box.min);
    EXPECT_NEAR(centre.x, a.expectedCentre.x, 0.08f) << int(a.horizontal);
    EXPECT_NEAR(centre.y, a.expectedCentre.y, 0.08f) << int(a.vertical);
    EXPECT_GE(ink.x, box.min.x);
    EXPECT_LE(ink.z, box.max.x);
  }
}

TEST_F(UiPainterTest, LongTextWrapsBetweenWordsToFitTheWidth) {
  const UiRect narrow{{20, 10}, {140, 230}};
  const char* text = "Put the whoopee cushion on the teacher's chair";
  TextStyle wrapped{20, kWhite};
  TextStyle single = wrapped;
  single.wrap = false;
  glm::vec2 many = painter->measureText(narrow, text, wrapped);
  glm::vec2 one = painter->measureText(narrow, text, single);
  EXPECT_FLOAT_EQ(one.y, 20.0f);
  // The rect is 120 wide, so this proves that the text does not fit on one line and that the
  // wrapped case has work to do.
  EXPECT_GT(one.x, 140.0f - 20.0f);
  // At 20 units a line, 60 means three lines or more.
  EXPECT_GE(many.y, 60.0f);
  EXPECT_LE(many.x, 120.0f);
  // A newline in the text breaks the line even with wrapping off, which gives two lines of 20.
  EXPECT_FLOAT_EQ(painter->measureText(narrow, "two\nlines", single).y, 40.0f);

  Bitmap shot = paint([&] { painter->text(narrow, text, wrapped); });
  glm::ivec4 ink = inkBounds(shot, {{0, 0}, {320, 240}});
  EXPECT_LE(ink.z, 140);
  EXPECT_GE(ink.w - ink.y, 50) << "the text was not broken into lines";
}

TEST_F(UiPainterTest, ShapesAndImagesLandWhereAsked) {
  // Red top half, blue bottom half.
  Bitmap picture{8, 8, std::vector<std::uint8_t>(8 * 8 * 4)};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      picture.setPixel(x, y, y < 4 ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 0, 255, 255));
  TextureId texture = renderer->uploadTexture(picture);
  Bitmap shot = paint([&] {
    painter->fillRect({{10, 10}, {60, 60}}, {0, 1, 0, 1}, 12.0f);
    painter->fillRect({{100, 10}, {150, 60}}, {1, 1, 1, 0.5f});
    painter->circle({250, 50}, 30, {1, 1, 0, 1});
    painter->image({{10, 100}, {110, 200}}, texture, kWhite);
  });
  // Each sample is well inside its shape or just outside it. The corner arc has its centre at (22,
  // 22) and radius 12, and (11, 11) lies about 15 away from it. Likewise (224, 24) is inside the
  // circle's bounding square but about 36 from its centre, beyond the radius of 30.
  EXPECT_TRUE(near(rgb(shot, 35, 35), {0, 255, 0}));
  EXPECT_TRUE(near(rgb(shot, 11, 11), {0, 0, 0})) << "the corner is rounded off";
  EXPECT_TRUE(near(rgb(shot, 125, 35), {128, 128, 128}, 4)) << "half transparent";
  EXPECT_TRUE(near(rgb(shot, 250, 50), {255, 255, 0}));
  EXPECT_TRUE(near(rgb(shot, 224, 24), {0, 0, 0})) << "outside the circle";
  // The image covers y from 100 to 200, so 110 and 190 fall in its top and bottom rows, away from
  // the blend between the colours at 150.
  EXPECT_TRUE(near(rgb(shot, 60, 110), {255, 0, 0}, 10)) << "the image's top row on top";
  EXPECT_TRUE(near(rgb(shot, 60, 190), {0, 0, 255}, 10));
}

TEST_F(UiPainterTest, UiIsDrawnAboveTheScene) {
  renderer->beginFrame(kWidth, kHeight);
  std::vector<DrawItem> box{item("box", {0, 0, 0}, {1, 0, 0, 1}, glm::vec3(3))};
  renderer->drawView(camera(), box, flat());
  renderer->endFrame();
  // The UI frame starts after the scene's frame has ended, which puts the rect over the box.
  painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
  painter->fillRect({{150, 110}, {170, 130}}, {0, 0, 1, 1});
  painter->endFrame();
  Bitmap shot = renderer->readPixels();
  EXPECT_TRUE(near(rgb(shot, 160, 120), {0, 0, 255}));
  // Ten pixels left of the rect the box still shows, so the UI frame did not clear the scene.
  EXPECT_TRUE(near(rgb(shot, 140, 120), {255, 0, 0}));
}

// On a high-density display the UI keeps its window-coordinate layout
// while the drawable has more pixels.
TEST_F(UiPainterTest, PixelScaleMapsWindowCoordinatesToDrawablePixels) {
  renderer->beginFrame(kWidth, kHeight);
  renderer->endFrame();
  painter->beginFrame({kWidth / 2, kHeight / 2}, {2, 2}, 1.0f / 60);
  painter->fillRect({{80, 60}, {160, 120}}, kWhite);  // the bottom-right quarter
  painter->endFrame();
  Bitmap shot = renderer->readPixels();
  EXPECT_TRUE(near(rgb(shot, 240, 180), {255, 255, 255}));
  // The rect covers pixels (160, 120) to (320, 240). This sample lies outside that but inside the
  // unscaled rect, so it would be white if the scale were ignored.
  EXPECT_TRUE(near(rgb(shot, 120, 100), {0, 0, 0}));
}

TEST_F(UiPainterTest, DebugOverlayShowsOnlyWhenToggledOn) {
  DebugOverlay overlay;
  auto frame = [&] { return paint([&] { overlay.draw(1.0f / 60, 12); }); };
  // The overlay is drawn while still hidden, to show that draw() leaves no ink before toggle().
  glm::ivec4 hidden = inkBounds(frame(), {{0, 0}, {160, 80}});
  overlay.toggle();
  EXPECT_TRUE(overlay.visible());
  frame();  // ImGui sizes a new window in its first frame and shows it in the next
  glm::ivec4 shown = inkBounds(frame(), {{0, 0}, {160, 80}});
  EXPECT_LT(hidden.x, 0);
  EXPECT_GE(shown.x, 0);
  // Every frame was given the same length, so the average must equal it.
  EXPECT_NEAR(overlay.averageFrameSeconds(), 1.0f / 60, 1e-6f);
}

}  // namespace
}  // namespace engine
