// Rect layout: anchors, pivot, size and offset inside the parent, in
// reference pixels of a 1280×720 canvas, y down from the top-left.
#include <gtest/gtest.h>

#include "engine/Run.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

void expectRect(const Rect& got, Vec2 min, Vec2 max) {
  EXPECT_NEAR(got.min.x, min.x, 1e-3f);
  EXPECT_NEAR(got.min.y, min.y, 1e-3f);
  EXPECT_NEAR(got.max.x, max.x, 1e-3f);
  EXPECT_NEAR(got.max.y, max.y, 1e-3f);
}

TEST(Layout, AnchorsPivotSizeAndOffsetPlaceTheRect) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, size, offset;
    Vec2 min, max;
  };
  // On each axis the low edge is anchorMin times the parent's size, plus the offset, minus pivot
  // times sizeDelta; the extent is the anchor span times the parent's size, plus sizeDelta. The
  // bottom-right case starts at 1280 - 10 - 100 = 1170, and the inset one at 0 + 0.5 * 20 = 10.
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {590, 310}, {690, 410}},
      {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {1270, 700}},
      {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 50}, {10, 20}, {10, 20}, {210, 70}},
      {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 40}, {-10, -10}, {1170, 670}, {1270, 710}},
      {"strip along the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 0}, {1280, 80}},
      {"pivot at its lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {0, 0}, {640, 310}, {740, 360}},
      {"stretched and moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {15, -5}, {15, -5}, {1295, 715}},
      {"half the width", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {640, 720}},
  };
  engine::Run w(PH_TEST_DATA, "");
  RectTransform& rt = w.scene->createObject("Element").addComponent<RectTransform>();
  const Rect screen{{0, 0}, {1280, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One element serves all the cases, so each sets all five fields; one left out would carry
    // over from the case before.
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.size;
    rt.anchoredPosition = c.offset;
    expectRect(rt.localRect(screen), c.min, c.max);
  }
}

TEST(Layout, NestedRectsScaleFromTheReferenceScreen) {
  engine::Run w(PH_TEST_DATA, "");
  Scene& s = *w.scene;
  Object& canvas = s.createObject("Canvas");
  canvas.addComponent<Canvas>();
  Object& panel = s.createObject("Panel", &canvas);
  RectTransform& p = panel.addComponent<RectTransform>();
  p.anchorMin = Vec2(0);
  p.anchorMax = Vec2(1);
  // With stretched anchors this is an inset of 100 on each side: the panel runs from (100, 100) to
  // (1180, 620) in reference pixels.
  p.sizeDelta = {-200, -200};
  Object& button = s.createObject("Button", &panel);
  RectTransform& b = button.addComponent<RectTransform>();
  b.anchorMin = b.anchorMax = b.pivot = Vec2(0);
  b.sizeDelta = {100, 50};
  b.anchoredPosition = {10, 10};
  // A plain object between them does not change the layout.
  Object& holder = s.createObject("Holder", &button);
  RectTransform& inner = s.createObject("Inner", &holder).addComponent<RectTransform>();
  inner.anchorMin = Vec2(0);
  inner.anchorMax = Vec2(1);
  // Full stretch with no size change makes this rect equal to the button's, so the loop expects
  // the same corners for both.
  inner.sizeDelta = Vec2(0);

  struct Case {
    Vec2 screen;
    Vec2 min, max;
  };
  // The button starts at 100 + 10 = 110 in reference pixels, which doubles to 220 on the 2560 wide
  // screen and halves to 55 on the 640 wide one.
  for (const Case& c : std::vector<Case>{{{1280, 720}, {110, 110}, {210, 160}},
                                         {{2560, 1440}, {220, 220}, {420, 320}},
                                         {{640, 360}, {55, 55}, {105, 80}}}) {
    SCOPED_TRACE(c.screen.x);
    s.service<Ui>().setScreenSize(c.screen);
    expectRect(b.screenRect(), c.min, c.max);
    expectRect(inner.screenRect(), c.min, c.max);
  }
  // Another shape of screen keeps the reference height and width in balance.
  s.service<Ui>().setScreenSize({1280, 1440});
  // The width ratio is 1 and the height ratio 2; the scale is their geometric mean, so the inset
  // of 100 becomes about 141 screen pixels.
  float scale = std::sqrt(2.0f);
  expectRect(p.screenRect(), Vec2(100 * scale), Vec2(1280, 1440) - Vec2(100 * scale));
}

}  // namespace
