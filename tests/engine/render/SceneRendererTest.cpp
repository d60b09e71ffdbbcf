/*
 * Draws whole frames through SceneRenderer and checks single pixels read back from them, along
 * with the view count and the logged errors. Each test fills the scene of a fixture-owned run; a
 * frame then draws the cameras first and the UI or debug shapes in a separate painter pass on top,
 * and is read back only after both have ended. Sample points count from the top left with y
 * downwards, and (160, 120) is the centre.
 */
#include "GlFixture.h"
#include "engine/content/Material.h"
#include "engine/core/Camera.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Used as a bit position in culling masks: 1 << 8 is 256.
constexpr int kMarkerLayer = 8;

class SceneRendererTest : public GlFixture {
 protected:
  SceneRendererTest() : world(std::string(PH_TEST_DATA) + "/engine/render/data", "") {
    registerUiTypes(world.types);
    Camera::registerType(world.types);
    Light::registerType(world.types);
    MeshRenderer::registerType(world.types);
    world.log.setEcho(false);
    // Matches the UI's screen to the frame, so element positions and sampled pixels use the same
    // numbers.
    scene().service<Ui>().setScreenSize({kWidth, kHeight});
  }
  // The base step goes first because the drawer is built on its renderer and painter. Without a
  // renderer the drawer stays null.
  void SetUp() override {
    GlFixture::SetUp();
    if (renderer) drawer = std::make_unique<SceneRenderer>(*renderer, *painter);
  }
  Scene& scene() { return *world.scene; }

  Object& object(const char* name, Vec3 position, Object* parent = nullptr) {
    Object& o = scene().createObject(name, parent);
    o.transform().setLocalPosition(position);
    return o;
  }

  MeshRenderer& mesh(const char* name, const char* shape, Vec3 position, const char* material) {
    auto& r = object(name, position).addComponent<MeshRenderer>();
    r.mesh = shape;
    r.material = Asset{material};
    return r;
  }

  // A UI element in screen pixels (the canvas' reference is the screen).
  Object& element(Object& canvas, const char* name, Vec2 min, Vec2 size) {
    Object& o = scene().createObject(name, &canvas);
    auto& rect = o.addComponent<RectTransform>();
    // With anchors and pivot all at one corner, anchoredPosition is the element's top left and
    // sizeDelta its full size. {0, 200} with {40, 40} covers y 200 to 240, so (20, 220) is its
    // middle.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = min;
    rect.sizeDelta = size;
    return o;
  }

  // The camera frame is closed before the painter opens its own, which puts the UI above every
  // camera view.
  Bitmap frame() {
    renderer->beginFrame(kWidth, kHeight);
    drawer->drawCameras(scene());
    renderer->endFrame();
    painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
    drawer->drawUi(scene());
    painter->endFrame();
    return renderer->readPixels();
  }

  engine::Run world;
  // Declared after world and so destroyed before it.
  std::unique_ptr<SceneRenderer> drawer;
};

// A room built in code: a main camera on a red box, a corner camera that
// shows only the marker layer, lights, and a canvas with a panel, a label,
// a disabled button and a picture.
TEST_F(SceneRendererTest, DrawsCamerasInDepthOrderAndTheUiAboveThem) {
  // Ambient light keeps shading out of the result, so the red box can be compared with plain {255,
  // 0, 0}.
  object("Light", {0, 0, 0}).addComponent<Light>().lightType = "Ambient";
  Object& corner = object("Corner Camera", {0, 0, -3});
  // Half a turn makes this camera face the marker at z -6, while the main camera at the same spot
  // faces the box at z 0.
  corner.transform().setLocalEulerAngles({0, 180, 0});
  Camera& cornerCamera = corner.addComponent<Camera>();
  // This camera is created first, yet has to be drawn over the main one, so depth and not creation
  // order must decide.
  cornerCamera.depth = 1;
  // Fractions of the frame with y upwards, so this is the top right quarter of each side: x 240 to
  // 320 and, counted from the top, y 0 to 60. The samples at (280, 30) and (300, 5) fall inside
  // it.
  cornerCamera.rect = {0.75f, 0.75f, 0.25f, 0.25f};
  cornerCamera.backgroundColor = {0, 0, 1, 1};
  cornerCamera.cullingMask = 1 << kMarkerLayer;
  Object& main = object("Main Camera", {0, 0, -3});
  main.setTag("MainCamera");
  Camera& mainCamera = main.addComponent<Camera>();
  mainCamera.backgroundColor = {0.2f, 0.2f, 0.2f, 1};
  // The exact complement of the corner camera's mask, so no layer shows in both views.
  mainCamera.cullingMask = ~(1 << kMarkerLayer);

  mesh("Box", "box", {0, 0, 0}, "materials/red.json");
  mesh("Marker", "sphere", {0, 0, -6}, "").object().setLayer(kMarkerLayer);
  // This and the next two must each stay unseen for a different reason: layer, disabled renderer,
  // inactive object. Each has its own sample point below, where the main background should show
  // instead.
  mesh("Ghost", "sphere", {1.5f, 0, 0}, "").object().setLayer(kMarkerLayer);
  mesh("Switched Off", "sphere", {-1.5f, 0, 0}, "").setEnabled(false);
  mesh("Hidden", "box", {0, 1.2f, 0}, "").object().setActive(false);

  Object& canvas = object("Canvas", {0, 0, 0});
  canvas.addComponent<Canvas>().referenceResolution = {kWidth, kHeight};
  element(canvas, "Panel", {0, 200}, {40, 40}).addComponent<Image>().color = {0, 1, 0, 1};
  Text& label = element(canvas, "Label", {0, 0}, {120, 40}).addComponent<Text>();
  label.setText("Hi there");
  label.alignment = "UpperLeft";
  Object& button = element(canvas, "Locked", {140, 0}, {40, 40});
  button.addComponent<Image>();
  button.addComponent<Button>().setInteractable(false);
  element(canvas, "Picture", {250, 150}, {60, 60}).addComponent<Image>().sprite = Asset{"textures/halves.png"};

  Bitmap shot = frame();
  EXPECT_TRUE(near(rgb(shot, 160, 120), {255, 0, 0})) << "box at the centre";
  EXPECT_TRUE(near(rgb(shot, 280, 30), {255, 255, 255})) << "marker in the corner view";
  EXPECT_TRUE(near(rgb(shot, 300, 5), {0, 0, 255})) << "corner camera's background";
  EXPECT_TRUE(near(rgb(shot, 250, 120), {51, 51, 51})) << "ghost is not on the main layers";
  EXPECT_TRUE(near(rgb(shot, 80, 120), {51, 51, 51})) << "disabled renderer";
  EXPECT_TRUE(near(rgb(shot, 160, 40), {51, 51, 51})) << "inactive object";
  EXPECT_TRUE(near(rgb(shot, 20, 220), {0, 255, 0})) << "panel";
  // The last argument widens the tolerance for the tinted and textured samples; the plain colours
  // keep the default.
  EXPECT_TRUE(near(rgb(shot, 160, 20), {125, 125, 125}, 4)) << "disabled button tint";
  EXPECT_TRUE(near(rgb(shot, 280, 160), {255, 255, 0}, 10)) << "picture top";
  EXPECT_TRUE(near(rgb(shot, 280, 200), {255, 0, 255}, 10)) << "picture bottom";
  // Counts bright pixels rather than testing fixed ones, so the check does not hang on exact glyph
  // shapes. The background there is 51, far below the limit of 200, so only text can raise the
  // count.
  int whiteInLabel = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) whiteInLabel += rgb(shot, x, y).g > 200;
  EXPECT_GT(whiteInLabel, 20) << "label text";
  EXPECT_EQ(renderer->stats().views, 2);
  // front() is evaluated only when the check fails, which is when there is an error to show.
  EXPECT_TRUE(world.log.errors().empty()) << world.log.errors().front();
}

// A view that a later one clears over whole is not drawn at all; one that
// still shows somewhere is.
TEST_F(SceneRendererTest, AViewClearedOverWholeByALaterOneIsNotDrawn) {
  struct Case {
    const char* what;
    const char* laterClear;
    Vec4 laterRect;
    int views;
    glm::ivec3 centre;
  };
  // The second rect runs from -0.5 to 1.5 on both axes and so still covers the whole 0 to 1 frame,
  // leaving one view. The last covers only x 0 to 160, so the first camera's view is still needed.
  const Case cases[] = {
      {"cleared over whole", "SolidColor", {0, 0, 1, 1}, 1, {0, 0, 255}},
      {"cleared over past the frame's edges", "SolidColor", {-0.5f, -0.5f, 2, 2}, 1, {0, 0, 255}},
      {"only its depth cleared", "Depth", {0, 0, 1, 1}, 2, {255, 0, 0}},
      {"a corner cleared", "SolidColor", {0, 0, 0.5f, 1}, 2, {255, 0, 0}},
  };
  object("Light", {0, 0, 0}).addComponent<Light>().lightType = "Ambient";
  mesh("Box", "box", {0, 0, 0}, "materials/red.json");
  Camera& first = object("First", {0, 0, -3}).addComponent<Camera>();
  first.backgroundColor = {0, 0, 0, 1};
  first.cullingMask = 1;
  Camera& later = object("Later", {0, 0, -3}).addComponent<Camera>();
  later.depth = 1;
  later.backgroundColor = {0, 0, 1, 1};
  // Draws no objects, so whatever this camera changes in the picture comes from its clear alone.
  later.cullingMask = 0;
  for (const Case& c : cases) {
    // Both fields are set for every case, so none inherits a setting from the one before.
    later.clearFlags = c.laterClear;
    later.rect = c.laterRect;
    Bitmap shot = frame();
    EXPECT_EQ(renderer->stats().views, c.views) << c.what;
    // x 200 lies right of the half cleared in the last case but still on the box, so one point
    // serves all cases.
    EXPECT_TRUE(near(rgb(shot, 200, 120), c.centre)) << c.what;
  }
}

TEST_F(SceneRendererTest, DebugShapesShowOverTheSceneOnlyWhileShown) {
  Object& main = object("Main Camera", {0, 0, -3});
  main.setTag("MainCamera");
  main.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
  // Has its own frame sequence because the painter pass draws the debug shapes instead of the UI.
  // The shapes are cleared and added again each time, so both shots submit the same set and differ
  // only in whether it is shown.
  auto shot = [&] {
    auto& shapes = scene().runState<DebugDraw>();
    shapes.clear();
    shapes.sphere({0, 0, 0}, DebugDraw::kGreen, 0.3f);
    shapes.line({-1, -0.5f, 0}, {1, -0.5f, 0}, DebugDraw::kRed);
    shapes.sphere({0, 0, -5}, DebugDraw::kBlue, 5.0f);  // behind the camera
    renderer->beginFrame(kWidth, kHeight);
    drawer->drawCameras(scene());
    renderer->endFrame();
    painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
    drawer->drawDebug(scene());
    painter->endFrame();
    return renderer->readPixels();
  };
  EXPECT_TRUE(near(rgb(shot(), 160, 120), {0, 0, 0})) << "hidden";
  scene().runState<DebugDraw>().setShown(true);
  Bitmap drawn = shot();
  EXPECT_TRUE(near(rgb(drawn, 160, 120), {0, 255, 0})) << "sphere at the centre";
  EXPECT_TRUE(near(rgb(drawn, 20, 120), {0, 0, 0})) << "sized by distance; nothing from behind";
  int red = 0;
  // Scans 30 rows of one column because the line is thin and its exact row depends on the
  // projection. World y -0.5 is below the centre, hence rows past 120.
  for (int y = 140; y < 170; ++y) red += rgb(drawn, 160, y).r > 200;
  EXPECT_GT(red, 0) << "the line below it";
}

TEST_F(SceneRendererTest, AChangedMaterialShowsOnEveryRendererThatUsesIt) {
  object("Light", {0, 0, 0}).addComponent<Light>().lightType = "Ambient";
  Object& main = object("Main Camera", {0, 0, -3});
  main.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
  mesh("Left", "box", {-1, 0, 0}, "materials/red.json");
  mesh("Right", "box", {1, 0, 0}, "materials/red.json");
  // A first frame in red lets the renderer take up the material before it changes, so the second
  // one fails if old values are kept.
  frame();
  Material::load(world.content, "materials/red.json")->color = {0, 0, 1, 1};
  Bitmap shot = frame();
  EXPECT_TRUE(near(rgb(shot, 100, 120), {0, 0, 255}));
  EXPECT_TRUE(near(rgb(shot, 220, 120), {0, 0, 255}));
}

TEST_F(SceneRendererTest, AMissingTextureIsReportedOnceAndDrawnWithout) {
  object("Light", {0, 0, 0}).addComponent<Light>().lightType = "Ambient";
  object("Main Camera", {0, 0, -3}).addComponent<Camera>();
  MeshRenderer& box = mesh("Box", "box", {0, 0, 0}, "");
  box.sharedMaterial().color = {0, 1, 0, 1};
  box.sharedMaterial().mainTexture = Asset{"textures/gone.png"};
  frame();
  // The second frame meets the same missing texture, yet the log must still hold one error.
  Bitmap shot = frame();
  EXPECT_TRUE(near(rgb(shot, 160, 120), {0, 255, 0}));
  // Stops the test here on a wrong count, so errors()[0] below is not read from an empty list.
  ASSERT_EQ(world.log.errors().size(), 1u);
  EXPECT_NE(world.log.errors()[0].find("textures/gone.png"), std::string::npos) << world.log.errors()[0];
  EXPECT_NE(world.log.errors()[0].find("Box"), std::string::npos) << world.log.errors()[0];
}

TEST_F(SceneRendererTest, ABrokenMeshFileIsReportedOnceAndNotDrawn) {
  object("Main Camera", {0, 0, -3}).addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
  mesh("Broken", "meshes/bad-index.json", {0, 0, 0}, "materials/red.json");
  // Two renderers over two frames give four chances to report the file, and one error is expected,
  // so the report goes by file and not by renderer or frame.
  mesh("Also Broken", "meshes/bad-index.json", {0, 0, 0}, "materials/red.json");
  frame();
  Bitmap shot = frame();
  EXPECT_TRUE(near(rgb(shot, 160, 120), {0, 0, 0}));
  ASSERT_EQ(world.log.errors().size(), 1u);
  // The message gives the place in the index list and the value found there: entry 2 holds 5.
  EXPECT_NE(world.log.errors()[0].find("meshes/bad-index.json: mesh: index 2 is 5"), std::string::npos)
      << world.log.errors()[0];
}

// A scene file with a mesh file, a textured material and a sun.
TEST_F(SceneRendererTest, DrawsASceneLoadedFromItsFile) {
  // The file brings its own camera, light and mesh, so nothing is added in code. The background
  // sampled at (5, 5) has to come from the file as well.
  scene().loadNow(2);
  Bitmap shot = frame();
  EXPECT_TRUE(near(rgb(shot, 160, 80), {255, 255, 0}, 10)) << "texture top";
  EXPECT_TRUE(near(rgb(shot, 160, 160), {255, 0, 255}, 10)) << "texture bottom";
  EXPECT_TRUE(near(rgb(shot, 5, 5), {32, 32, 32})) << "camera background";
}

TEST_F(SceneRendererTest, NoCameraLeavesTheFrameBlack) {
  mesh("Box", "box", {0, 0, 3}, "materials/red.json");
  Bitmap shot = frame();
  EXPECT_TRUE(near(rgb(shot, 160, 120), {0, 0, 0}));
  // Zero views shows that the black is not some camera's background.
  EXPECT_EQ(renderer->stats().views, 0);
}

}  // namespace
}  // namespace engine
