// The on-screen controls are drawn see-through, the knob where the stick
// is deflected, brighter while held.
#include "GlFixture.h"
#include "engine/Run.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Draws touch controls through a real canvas and scene and reads the pixels back. The canvas has
// the frame's size as its reference resolution, so the positions and sizes given to control() are
// also pixel positions in the bitmap.
class TouchControlDraw : public GlFixture {
 protected:
  TouchControlDraw() : world(std::string(PH_TEST_DATA) + "/engine/render/data", "") {
    registerUiTypes(world.types);
    world.log.setEcho(false);
    world.scene->service<Ui>().setScreenSize({kWidth, kHeight});
    Object& c = world.scene->createObject("Canvas");
    c.addComponent<Canvas>().referenceResolution = {kWidth, kHeight};
    canvas = &c;
  }
  void SetUp() override {
    GlFixture::SetUp();
    // The base SetUp may return without a renderer, and that does not end this method, so the
    // check comes before both pointers are dereferenced.
    if (renderer) drawer = std::make_unique<SceneRenderer>(*renderer, *painter);
  }
  template <class T> T& control(const char* name, Vec2 min, Vec2 size) {
    Object& o = world.scene->createObject(name, canvas);
    auto& rect = o.addComponent<RectTransform>();
    // With anchors and pivot all at the origin, the rect runs from min to min + size: {20, 100}
    // with size {120, 120} has its centre at (80, 160).
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = min;
    rect.sizeDelta = size;
    return o.addComponent<T>();
  }
  // The UI alone over a black frame.
  Bitmap frame() {
    // The empty scene frame clears the picture to black; the UI goes on top of it, and the pixels
    // are read only after the painter has ended its frame.
    renderer->beginFrame(kWidth, kHeight);
    renderer->endFrame();
    painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
    drawer->drawUi(*world.scene);
    painter->endFrame();
    return renderer->readPixels();
  }

  engine::Run world;
  Object* canvas = nullptr;
  std::unique_ptr<SceneRenderer> drawer;
};

TEST_F(TouchControlDraw, KnobFollowsTheStickAndHeldControlsShowBrighter) {
  // Base of radius 60 around (80, 160); the knob (radius 27) travels 33.
  Joystick& stick = control<Joystick>("Stick", {20, 100}, {120, 120});
  control<LookArea>("Look", {160, 0}, {160, 240});
  const glm::ivec2 centre{80, 160}, right{113, 160};

  Bitmap idle = frame();
  EXPECT_TRUE(near(rgb(idle, 5, 5), {0, 0, 0})) << "outside the stick";
  EXPECT_TRUE(near(rgb(idle, 240, 120), {0, 0, 0})) << "the look area draws nothing";
  // Red alone serves as the brightness. At rest the knob covers x from 53 to 107, so the sample at
  // 113 meets only the base.
  int base = rgb(idle, right.x, right.y).r, knob = rgb(idle, centre.x, centre.y).r;
  EXPECT_GT(base, 20);
  EXPECT_GT(knob, base + 30) << "knob over the base";
  EXPECT_LT(knob, 200) << "see-through";

  stick.drive(kKeySource, {1, 0});
  Bitmap pushed = frame();
  // Pushed fully right, the knob covers x from 86 to 140 and leaves the old centre at 80 to the
  // base, so the two samples change roles.
  EXPECT_GT(rgb(pushed, right.x, right.y).r, rgb(pushed, centre.x, centre.y).r + 30) << "knob moved right";
  // Compares knob with knob, at rest and pushed, so the difference comes from being held and not
  // from the place.
  EXPECT_GT(rgb(pushed, right.x, right.y).r, knob + 30) << "held: brighter";
  EXPECT_TRUE(world.log.errors().empty());
}

TEST_F(TouchControlDraw, ALockedButtonShowsFainter) {
  TouchButton& fire = control<TouchButton>("Fire", {100, 60}, {120, 120});
  // The button spans (100, 60) to (220, 180), and the sample is its centre.
  int open = rgb(frame(), 160, 120).r;
  fire.setInteractable(false);
  int locked = rgb(frame(), 160, 120).r;
  EXPECT_GT(open, 40);
  EXPECT_LT(locked, open - 30);
}

}  // namespace
}  // namespace engine
