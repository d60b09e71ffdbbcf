#include <set>

#include "GlFixture.h"
#include "engine/core/ContentError.h"

namespace engine {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

class RendererTest : public GlFixture {};

// The whole path at once: a box seen by the main camera, a UI panel in the
// bottom-left corner and a picture-in-picture camera in the top-right one,
// saved as PNG and read back from the file.
TEST_F(RendererTest, ScreenshotShowsBoxPanelAndCornerCamera) {
  CameraView main = camera();
  main.clearColour = {0.2f, 0.2f, 0.2f, 1};
  CameraView corner = camera({0, 0, -3}, {0, 180, 0});  // looks away from the box
  corner.clearColour = kBlue;
  corner.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  corner.depth = 1;
  std::vector<DrawItem> items{item("box", {0, 0, 0}, {0.8f, 0.6f, 0.2f, 1})};

  renderer->beginFrame(kWidth, kHeight);
  renderer->drawView(main, items, flat());
  renderer->drawView(corner, items, flat());
  renderer->endFrame();
  painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
  painter->fillRect({{0, kHeight - 40}, {40, kHeight}}, kGreen);
  painter->endFrame();
  std::string path = outputPath("render-screenshot.png");
  ASSERT_EQ(renderer->screenshot(path), "");

  Bitmap shot = loadBitmap(path);
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < shot.height; y += 4)
    for (int x = 0; x < shot.width; x += 4) {
      glm::u8vec4 p = shot.pixel(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  EXPECT_GE(colours.size(), 4u) << "the picture is nearly blank";
  EXPECT_TRUE(near(rgb(shot, kWidth / 2, kHeight / 2), {204, 153, 51})) << "box at the centre";
  EXPECT_TRUE(near(rgb(shot, 10, kHeight - 10), {0, 255, 0})) << "UI panel bottom-left";
  EXPECT_TRUE(near(rgb(shot, kWidth - 20, 20), {0, 0, 255})) << "corner camera top-right";
  EXPECT_TRUE(near(rgb(shot, 20, 20), {51, 51, 51})) << "main camera's clear colour";
  EXPECT_TRUE(near(rgb(shot, kWidth - 20, 70), {51, 51, 51})) << "just below the corner view";
  EXPECT_EQ(renderer->stats().views, 2);
  EXPECT_EQ(renderer->stats().drawCalls, 1) << "the corner camera looks away from the box";
}

// At a scale the views are drawn smaller and stretched over the frame;
// what is painted after them keeps the frame's own pixels.
TEST_F(RendererTest, ViewsAtAScaleFillTheFrameUnderASharpUi) {
  CameraView main = camera();
  main.clearColour = {0.2f, 0.2f, 0.2f, 1};
  CameraView corner = camera({0, 0, -3}, {0, 180, 0});
  corner.clearColour = kBlue;
  corner.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  std::vector<DrawItem> items{item("box", {0, 0, 0}, {0.8f, 0.6f, 0.2f, 1})};
  for (float scale : {0.5f, 1.0f}) {
    SCOPED_TRACE(scale);
    renderer->setScale(scale);
    renderer->beginFrame(kWidth, kHeight);
    renderer->drawView(main, items, flat());
    renderer->drawView(corner, items, flat());
    renderer->endFrame();
    painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
    painter->fillRect({{0, kHeight - 41}, {41, kHeight}}, kGreen);
    painter->endFrame();
    EXPECT_EQ(renderer->scale(), scale);
    Bitmap shot = renderer->readPixels();
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_TRUE(near(rgb(shot, kWidth / 2, kHeight / 2), {204, 153, 51})) << "box at the centre";
    EXPECT_TRUE(near(rgb(shot, kWidth - 20, 20), {0, 0, 255})) << "corner camera top-right";
    EXPECT_TRUE(near(rgb(shot, 20, 20), {51, 51, 51})) << "the main view reaches the corners";
    EXPECT_TRUE(near(rgb(shot, kWidth - 1, kHeight - 1), {51, 51, 51}));
    EXPECT_TRUE(near(rgb(shot, 40, kHeight - 1), {0, 255, 0}, 0)) << "the panel's last column";
    EXPECT_TRUE(near(rgb(shot, 41, kHeight - 1), {51, 51, 51}, 0)) << "and the view right beside it";
  }
}

// The corner view is drawn at its own size times the scale, not the
// window's; every other frame, when asked, it shows its last picture again
// (with the view drawn over it in the same part), while the main view is
// drawn every frame.
TEST_F(RendererTest, CornerViewIsDrawnAtItsOwnSizeAndMayBeKeptEveryOtherFrame) {
  CameraView main = camera();
  main.clearColour = {0.2f, 0.2f, 0.2f, 1};
  CameraView corner = camera({0, 0, -3}, {0, 180, 0});
  corner.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  CameraView overCorner = corner;  // as the sight line is drawn over it
  overCorner.clear = ClearMode::DepthOnly;
  std::vector<DrawItem> box{item("box", {0, 0, 0}, {0.8f, 0.6f, 0.2f, 1})};
  std::vector<DrawItem> none;
  struct Frame {
    float scale;
    bool everyOther;
    glm::vec4 cornerColour;
    int views, kept;
    glm::ivec3 cornerShows;
  };
  const Frame frames[] = {
      {1.0f, true, kBlue, 3, 0, {0, 0, 255}},    // nothing to keep yet
      {1.0f, true, kGreen, 1, 1, {0, 0, 255}},   // the last picture again
      {1.0f, true, kGreen, 3, 0, {0, 255, 0}},   // drawn afresh
      {0.5f, true, kBlue, 3, 0, {0, 0, 255}},    // a new scale is never kept
      {0.5f, true, kGreen, 1, 1, {0, 0, 255}},   // kept at this scale too
      {0.5f, false, kGreen, 3, 0, {0, 255, 0}},  // not asked: drawn every frame
      {0.5f, false, kBlue, 3, 0, {0, 0, 255}},
  };
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    const Frame& f = frames[i];
    SCOPED_TRACE(i);
    corner.clearColour = f.cornerColour;
    renderer->setScale(f.scale);
    renderer->setInsetsEveryOther(f.everyOther);
    renderer->beginFrame(kWidth, kHeight);
    renderer->drawView(main, box, flat());
    renderer->drawView(corner, none, flat());
    renderer->drawView(overCorner, none, flat());
    renderer->endFrame();
    const RenderStats& stats = renderer->stats();
    EXPECT_EQ(stats.views, f.views);
    EXPECT_EQ(stats.keptViews, f.kept);
    ASSERT_GE(stats.drawnSizes.size(), 1u);
    EXPECT_EQ(stats.drawnSizes[0], glm::ivec2(glm::vec2(kWidth, kHeight) * f.scale));
    if (f.views == 3) {
      EXPECT_EQ(stats.drawnSizes[1], glm::ivec2(glm::vec2(kWidth / 4, kHeight / 4) * f.scale));
      EXPECT_EQ(stats.drawnSizes[2], stats.drawnSizes[1]);
    }
    Bitmap shot = renderer->readPixels();
    EXPECT_TRUE(near(rgb(shot, kWidth - 20, 20), f.cornerShows)) << "the corner view";
    EXPECT_TRUE(near(rgb(shot, kWidth - 20, 70), {51, 51, 51})) << "just below it";
    EXPECT_TRUE(near(rgb(shot, kWidth / 2, kHeight / 2), {204, 153, 51})) << "the main view";
  }
}

// Items wholly outside a view are not sent to the GPU; one that reaches
// into it from outside is drawn.
TEST_F(RendererTest, OnlyItemsThatReachIntoTheViewAreDrawn) {
  struct Case {
    const char* what;
    glm::vec3 box;
    int drawCalls;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 2}, 1},
      {"behind the camera", {0, 0, -6}, 0},
      {"past the left edge", {-6, 0, 2}, 0},
      {"across the left edge", {-3.6f, 0, 2}, 1},
      {"beyond the far plane", {0, 0, 2000}, 0},
  };
  for (const Case& c : cases) {
    picture(camera(), {item("box", c.box, kRed, {1, 4, 1})});
    EXPECT_EQ(renderer->stats().drawCalls, c.drawCalls) << c.what;
  }
  Bitmap across = picture(camera(), {item("box", {-3.6f, 0, 2}, kRed, {1, 4, 1})});
  EXPECT_TRUE(near(rgb(across, 2, 120), {255, 0, 0})) << "the part in view shows";
}

struct Placement {
  const char* what;
  glm::vec3 cameraEuler;
  glm::vec3 box;
  glm::ivec2 pixel;  // where the box must show
};

// Left-handed, +z forward, +x right, y up; a positive pitch looks down.
const Placement kPlacements[] = {
    {"ahead", {0, 0, 0}, {0, 0, 4}, {160, 120}},
    {"+x shows on the right", {0, 0, 0}, {1.5f, 0, 4}, {250, 120}},
    {"+y shows at the top", {0, 0, 0}, {0, 1.2f, 4}, {160, 40}},
    {"yaw 90 looks along +x", {0, 90, 0}, {4, 0, 0}, {160, 120}},
    {"yaw -90 looks along -x", {0, -90, 0}, {-4, 0, 0}, {160, 120}},
    {"pitch 45 looks down", {45, 0, 0}, {0, -3, 3}, {160, 120}},
};

TEST_F(RendererTest, EngineSpaceShowsOnScreenTheRightWayRound) {
  for (const Placement& p : kPlacements) {
    Bitmap shot = picture(camera({0, 0, 0}, p.cameraEuler), {item("box", p.box, kRed)});
    EXPECT_TRUE(near(rgb(shot, p.pixel.x, p.pixel.y), {255, 0, 0})) << p.what;
    // The mirror image of where it should be stays empty.
    glm::ivec2 mirror = glm::ivec2(kWidth, kHeight) - p.pixel;
    if (mirror != p.pixel) {
      EXPECT_TRUE(near(rgb(shot, mirror.x, mirror.y), {0, 0, 0})) << p.what;
    }
  }
}

// Only the front of a surface is drawn, so a plane facing up is seen from
// above and not from below.
TEST_F(RendererTest, PlaneIsSeenFromItsFrontOnly) {
  std::vector<DrawItem> plane{item("plane", {0, 0, 0}, kGreen, glm::vec3(4))};
  Bitmap above = picture(camera({0, 3, 0}, {90, 0, 0}), plane);
  Bitmap below = picture(camera({0, -3, 0}, {-90, 0, 0}), plane);
  EXPECT_TRUE(near(rgb(above, 160, 120), {0, 255, 0}));
  EXPECT_TRUE(near(rgb(below, 160, 120), {0, 0, 0}));
}

TEST_F(RendererTest, NearerSurfacesHideFartherOnes) {
  Bitmap shot = picture(camera(),
                        {item("box", {0, 0, 3}, kRed), item("box", {0, 0, 0}, kBlue), item("box", {0, 0, 6}, kGreen)});
  EXPECT_TRUE(near(rgb(shot, 160, 120), {0, 0, 255}));
}

TEST_F(RendererTest, SunLightsTheSidesItShinesOn) {
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1};
  Lights lights;
  lights.ambient = glm::vec3(0.2f);
  lights.sun = DirectionalLight{{0, 0, 1}, glm::vec3(1), 1.0f};  // travels the way the camera looks
  Bitmap lit = picture(camera(), {item("box", {0, 0, 0}, grey)}, lights);
  lights.sun->direction = {0, 0, -1};
  Bitmap dark = picture(camera(), {item("box", {0, 0, 0}, grey)}, lights);
  lights.sun = DirectionalLight{{0, 0, 1}, {1, 0, 0}, 0.5f};
  Bitmap tinted = picture(camera(), {item("box", {0, 0, 0}, grey)}, lights);
  EXPECT_TRUE(near(rgb(lit, 160, 120), {153, 153, 153}));
  EXPECT_TRUE(near(rgb(dark, 160, 120), {26, 26, 26}));
  EXPECT_TRUE(near(rgb(tinted, 160, 120), {89, 26, 26}));
}

TEST_F(RendererTest, PointLightsReachOnlyWithinTheirRange) {
  Lights lights;
  lights.ambient = glm::vec3(0.0f);
  lights.points.push_back({{0, 0, -1.5f}, glm::vec3(1), 1.0f, 3.0f});
  Bitmap reached = picture(camera(), {item("box", {0, 0, 0}, glm::vec4(1))}, lights);
  lights.points[0].range = 0.9f;  // ends just short of the face 1 m away
  Bitmap short_ = picture(camera(), {item("box", {0, 0, 0}, glm::vec4(1))}, lights);
  EXPECT_GT(rgb(reached, 160, 120).r, 150);
  EXPECT_TRUE(near(rgb(short_, 160, 120), {0, 0, 0}));
}

// A light near one end of a long wall reaches that end, however far the
// wall's middle is.
TEST_F(RendererTest, PointLightsReachTheFarEndOfAStretchedItem) {
  Lights lights;
  lights.ambient = glm::vec3(0.0f);
  lights.points.push_back({{4.5f, 0, -1.2f}, glm::vec3(1), 1.0f, 1.5f});
  // The camera looks along the wall's face from in front of its lit end.
  Bitmap shot = picture(camera({4.5f, 0, -3}), {item("box", {0, 0, 0}, glm::vec4(1), {10, 1, 1})}, lights);
  EXPECT_GT(rgb(shot, 160, 120).r, 100);
}

// Up to eight lights, each count of them lights the same as one light of
// their summed strength: no light is lost or taken twice.
TEST_F(RendererTest, EveryCountOfPointLightsAddsUp) {
  for (int count = 1; count <= Lights::kMaxPointLights; ++count) {
    Lights lights;
    lights.ambient = glm::vec3(0.1f);
    for (int i = 0; i < count; ++i)
      lights.points.push_back({{0, 0, -1.5f}, {0.6f, 0.3f, 0.9f}, 1.0f / float(count), 4.0f});
    Bitmap shot = picture(camera(), {item("box", {0, 0, 0}, glm::vec4(1))}, lights);
    lights.points = {{{0, 0, -1.5f}, {0.6f, 0.3f, 0.9f}, 1.0f, 4.0f}};
    Bitmap one = picture(camera(), {item("box", {0, 0, 0}, glm::vec4(1))}, lights);
    EXPECT_TRUE(near(rgb(shot, 160, 120), rgb(one, 160, 120), 2)) << count << " lights";
    EXPECT_GT(rgb(one, 160, 120).b, 150);
  }
}

// Every item gets the nearest lights when more than eight could reach it.
TEST_F(RendererTest, TheNearestEightPointLightsWin) {
  Lights lights;
  lights.ambient = glm::vec3(0.0f);
  for (int i = 0; i < 8; ++i) lights.points.push_back({{0, 0, -30.0f - i}, {1, 0, 0}, 1.0f, 100.0f});
  lights.points.push_back({{0, 0, -1.5f}, {0, 1, 0}, 1.0f, 3.0f});
  Bitmap shot = picture(camera(), {item("box", {0, 0, 0}, glm::vec4(1))}, lights);
  glm::ivec3 centre = rgb(shot, 160, 120);
  EXPECT_GT(centre.g, 150) << "the nearest light was dropped";
  EXPECT_GT(centre.r, 100) << "the other seven were dropped";
}

TEST_F(RendererTest, BlendedItemsShowWhatIsBehind) {
  Bitmap shot = picture(camera(),
                        {item("box", {0, 0, -1}, {1, 1, 1, 0.5f}), item("box", {0, 0, 1}, kRed, glm::vec3(2))});
  EXPECT_TRUE(near(rgb(shot, 160, 120), {255, 128, 128}));
}

TEST_F(RendererTest, LaterViewsDrawOverEarlierOnes) {
  CameraView first = camera();
  first.clearColour = kBlue;
  std::vector<DrawItem> none;
  std::vector<DrawItem> box{item("box", {0, 0, 0}, kRed)};
  const std::pair<ClearMode, glm::ivec3> modes[] = {
      {ClearMode::Colour, {0, 255, 0}}, {ClearMode::DepthOnly, {0, 0, 255}}, {ClearMode::Nothing, {0, 0, 255}}};
  for (auto [mode, background] : modes) {
    CameraView second = camera();
    second.clear = mode;
    second.clearColour = kGreen;
    renderer->beginFrame(kWidth, kHeight);
    renderer->drawView(first, none, flat());
    renderer->drawView(second, box, flat());
    renderer->endFrame();
    Bitmap shot = renderer->readPixels();
    EXPECT_TRUE(near(rgb(shot, 160, 120), {255, 0, 0})) << int(mode);
    EXPECT_TRUE(near(rgb(shot, 10, 10), background)) << int(mode);
  }
  // Without a fresh depth, what the first view drew nearer still hides it.
  CameraView second = camera();
  second.clear = ClearMode::Nothing;
  renderer->beginFrame(kWidth, kHeight);
  std::vector<DrawItem> nearer{item("box", {0, 0, -1}, kGreen)};
  renderer->drawView(first, nearer, flat());
  renderer->drawView(second, box, flat());
  renderer->endFrame();
  EXPECT_TRUE(near(rgb(renderer->readPixels(), 160, 120), {0, 255, 0}));
}

// The image's top-left corner shows at the top left of a plane turned to
// face the camera.
TEST_F(RendererTest, TexturesReadUprightAndAreLoadedOnce) {
  // Quadrants of 8 × 8 texels, so filtering blurs only their borders.
  Bitmap quadrants{16, 16, std::vector<std::uint8_t>(16 * 16 * 4)};
  const glm::u8vec4 corners[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 255}}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) quadrants.setPixel(x, y, corners[y / 8][x / 8]);
  std::string path = outputPath("render-quadrants.png");
  ASSERT_EQ(savePng(quadrants, path), "");
  TextureId texture = renderer->texture(path);
  EXPECT_EQ(renderer->texture(path), texture);

  DrawItem plane = item("plane", {0, 0, 0}, glm::vec4(1), glm::vec3(3), {-90, 0, 0});
  plane.texture = texture;
  Bitmap shot = picture(camera(), {plane});
  EXPECT_TRUE(near(rgb(shot, 130, 90), {255, 0, 0}, 10)) << "top left";
  EXPECT_TRUE(near(rgb(shot, 190, 90), {0, 255, 0}, 10)) << "top right";
  EXPECT_TRUE(near(rgb(shot, 130, 150), {0, 0, 255}, 10)) << "bottom left";
  EXPECT_TRUE(near(rgb(shot, 190, 150), {255, 255, 255}, 10)) << "bottom right";
}

TEST_F(RendererTest, BadAssetsAreContentErrorsThatNameThem) {
  try {
    renderer->texture("no-such-dir/missing.png");
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos) << e.what();
  }
  EXPECT_THROW(renderer->builtinMesh("teapot"), ContentError);
  MeshData broken;
  broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  broken.indices = {0, 1, 3};
  try {
    renderer->uploadMesh(broken);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("index 2 is 3"), std::string::npos) << e.what();
  }
  broken.indices = {0, 1};
  EXPECT_THROW(renderer->uploadMesh(broken), ContentError);
}

// A mesh given without normals gets them from its triangles and is lit.
TEST_F(RendererTest, UploadedMeshesDrawWithComputedNormals) {
  MeshData triangle;
  triangle.positions = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};  // faces -z, towards the camera
  triangle.indices = {0, 1, 2};
  DrawItem drawn;
  drawn.mesh = renderer->uploadMesh(triangle);
  drawn.colour = glm::vec4(1);
  Lights lights;
  lights.ambient = glm::vec3(0);
  lights.sun = DirectionalLight{{0, 0, 1}, glm::vec3(1), 1.0f};
  Bitmap shot = picture(camera(), {drawn}, lights);
  EXPECT_TRUE(near(rgb(shot, 160, 130), {255, 255, 255}));
  EXPECT_TRUE(near(rgb(shot, 20, 20), {0, 0, 0}));
}

class GlesRendererTest : public GlFixture {
  void SetUp() override { open(true); }
};

// The shaders are kept to what GLES 3.0 has, so the phone's GL draws the same.
TEST_F(GlesRendererTest, DrawsTheSameOnGles) {
  ASSERT_TRUE(window->gles());
  Bitmap shot = picture(camera(), {item("sphere", {0, 0, 0}, kRed)});
  painter->beginFrame({kWidth, kHeight}, {1, 1}, 1.0f / 60);
  painter->fillRect({{0, 0}, {30, 30}}, kGreen);
  painter->endFrame();
  Bitmap withUi = renderer->readPixels();
  EXPECT_TRUE(near(rgb(shot, 160, 120), {255, 0, 0})) << renderer->description();
  EXPECT_TRUE(near(rgb(withUi, 10, 10), {0, 255, 0}));
}

}  // namespace
}  // namespace engine
