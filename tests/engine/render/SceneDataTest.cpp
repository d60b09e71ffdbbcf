/*
 * Checks how scene data is looked up and read: which camera counts as main, how cameras are
 * ordered, when renderers share a material, and what faulty material, scene and mesh files report.
 * Most tests build objects in the scene of a fixture-owned run rooted at the test data folder, or
 * load a scene file into it by index. Faulty content is expected to surface as a ContentError, and
 * the tests match only a fragment of its text, chiefly the file and the field at fault.
 */
#include <gtest/gtest.h>

#include "engine/content/Material.h"
#include "engine/core/Camera.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "engine/render/MeshFile.h"
#include "engine/render/Primitives.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

class SceneDataTest : public ::testing::Test {
 protected:
  // Component types are registered here, ahead of every test body, so scene files that name them
  // can be loaded by index later.
  SceneDataTest() : world(std::string(PH_TEST_DATA) + "/engine/render/data", "") {
    registerUiTypes(world.types);
    Camera::registerType(world.types);
    Light::registerType(world.types);
    MeshRenderer::registerType(world.types);
    world.log.setEcho(false);
  }
  Scene& scene() { return *world.scene; }

  // The tag is set before the component is added, so the camera comes alive on an object that
  // already carries it.
  Camera& addCamera(const char* name, float depth, const char* tag = "Untagged") {
    Object& o = scene().createObject(name);
    o.setTag(tag);
    Camera& c = o.addComponent<Camera>();
    c.depth = depth;
    return c;
  }

  // Turns a ContentError into its text, so an empty result means the scene loaded. Other exception
  // types pass through and fail the test.
  std::string loadError(int index) {
    try {
      scene().loadNow(index);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }

  engine::Run world;
};

TEST_F(SceneDataTest, MainCameraIsTheFirstEnabledOneTaggedSoOnAnActiveObject) {
  EXPECT_EQ(Camera::main(scene()), nullptr);
  Camera& untagged = addCamera("Other", 0);
  Camera& disabled = addCamera("Off", 0, "MainCamera");
  disabled.setEnabled(false);
  Camera& hidden = addCamera("Hidden", 0, "MainCamera");
  hidden.object().setActive(false);
  Camera& main = addCamera("Main", 0, "MainCamera");
  EXPECT_EQ(Camera::main(scene()), &main);
  // Both are now eligible, and the one created earlier wins over the one that was main until now.
  disabled.setEnabled(true);
  EXPECT_EQ(Camera::main(scene()), &disabled);
  disabled.setEnabled(false);
  // The tag counts as it is now, not as it was when the camera came alive.
  main.object().setTag("Untagged");
  EXPECT_EQ(Camera::main(scene()), nullptr);
  untagged.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(scene()), &untagged);
  scene().destroy(untagged.object());
  // The lookup is checked only once the frame has ended, so nothing is fixed here about its result
  // between destroy and endFrame.
  scene().endFrame();
  EXPECT_EQ(Camera::main(scene()), nullptr);
}

TEST_F(SceneDataTest, CamerasComeByDepthThenSceneOrder) {
  Camera& corner = addCamera("Corner", 1);
  Camera& main = addCamera("Main", -1);
  Camera& alsoMain = addCamera("AlsoMain", -1);
  Camera& off = addCamera("Off", -5);
  off.setEnabled(false);
  // Lower depth comes first: -1, -1, 1. The two at -1 keep creation order. The disabled one at -5
  // would lead the list if it counted.
  EXPECT_EQ(Camera::allByDepth(scene()), (std::vector<Camera*>{&main, &alsoMain, &corner}));
}

TEST_F(SceneDataTest, RenderersNamingOneMaterialFileShareIt) {
  Object& a = scene().createObject("A");
  Object& b = scene().createObject("B");
  auto& ra = a.addComponent<MeshRenderer>();
  auto& rb = b.addComponent<MeshRenderer>();
  ra.material = Asset{"materials/red.json"};
  rb.material = Asset{"materials/red.json"};
  EXPECT_EQ(ra.sharedMaterial().color, Vec4(1, 0, 0, 1));
  // Compares addresses, so two equal copies would not pass.
  EXPECT_EQ(&ra.sharedMaterial(), &rb.sharedMaterial());
  // Loading the path again must hand back the very object the renderers hold, otherwise the edits
  // below would not reach rb.
  Material& field = *Material::load(world.content, "materials/red.json");
  field.color = {0, 1, 0, 1};
  field.mainTexture = Asset{"textures/halves.png"};
  EXPECT_EQ(rb.sharedMaterial().color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(rb.sharedMaterial().mainTexture.path, "textures/halves.png");

  // Renderers without a material file each have a plain one of their own.
  auto& plain1 = scene().createObject("C").addComponent<MeshRenderer>();
  auto& plain2 = scene().createObject("D").addComponent<MeshRenderer>();
  EXPECT_NE(&plain1.sharedMaterial(), &plain2.sharedMaterial());
  EXPECT_EQ(plain1.sharedMaterial().color, Vec4(1));
  // Naming another file switches to it.
  plain1.material = Asset{"materials/screen.json"};
  // plain1 has already handed out its own material above, so this fails if that earlier choice is
  // kept after the field changes.
  EXPECT_EQ(plain1.sharedMaterial().mainTexture.path, "textures/halves.png");
}

TEST_F(SceneDataTest, BadMaterialFilesNameTheFileAndTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {"materials/bad-colour.json", "materials/bad-colour.json /color: wants"},
      {"materials/missing-texture.json", "/mainTexture: asset 'textures/nowhere.png' is missing"},
      {"materials/unknown-field.json", "'colour' is not a field of a material"},
      {"materials/none.json", "missing content file 'materials/none.json'"},
  };
  for (auto [file, message] : cases) {
    try {
      Material::load(world.content, file);
      // Reached only when nothing was thrown. It records a failure without leaving the loop, so
      // the remaining files are still tried.
      ADD_FAILURE() << file << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneDataTest, SceneFilesWithBadRenderersDoNotLoad) {
  // The loadError call after << runs only if the check fails, so a passing test loads this scene
  // once.
  EXPECT_NE(loadError(0).find("mesh 'teapot' is neither a built-in shape"), std::string::npos) << loadError(0);
  // The text has to name both the scene file and the material file with its field, so the inner
  // error must survive being passed up.
  std::string badMaterial = loadError(1);
  EXPECT_NE(badMaterial.find("bad-material.json"), std::string::npos) << badMaterial;
  EXPECT_NE(badMaterial.find("materials/bad-colour.json /color"), std::string::npos) << badMaterial;
  // Loaded into the same scene after two failures, so a failed load must not stop a good one from
  // following.
  EXPECT_EQ(loadError(2), "");
  Object* sun = scene().find("Sun");
  ASSERT_TRUE(sun);
  EXPECT_EQ(sun->get<Light>().lightType, "Directional");
  EXPECT_EQ(Camera::main(scene())->backgroundColor, Vec4(32 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1));
}

// The shapes a scene may name are the ones the renderer has.
TEST(MeshNames, EveryBuiltinNameHasAMesh) {
  // Asks both sides about each name, since a name accepted by isBuiltinMesh needs a mesh from
  // builtinMesh. A new shape is covered only once it is added to this list.
  for (const char* name : {"box", "plane", "sphere", "capsule", "cylinder"}) {
    EXPECT_TRUE(MeshRenderer::isBuiltinMesh(name)) << name;
    EXPECT_TRUE(builtinMesh(name)) << name;
  }
  EXPECT_FALSE(MeshRenderer::isBuiltinMesh("meshes/quad.json"));
}

TEST(MeshFile, ReadsVerticesAndNamesWhatIsWrong) {
  MeshData quad = meshFromJson(nlohmann::json::parse(R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,2,1]})"),
                               "meshes/t.json");
  EXPECT_EQ(quad.positions.size(), 3u);
  // The indices are given out of ascending order, so a reader that sorted them would be caught.
  EXPECT_EQ(quad.indices, (std::vector<std::uint32_t>{0, 2, 1}));
  EXPECT_TRUE(quad.normals.empty());

  // Positions in the messages count from zero: in [0, -2] the bad entry is the second, reported as
  // /indices/1.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"positions": [[0,0]], "indices": []})", "meshes/t.json /positions/0: wants a list of 3"},
      {R"({"positions": [], "indices": [0, -2]})", "meshes/t.json /indices/1: wants an index"},
      {R"({"positions": []})", "meshes/t.json /indices: wants a list"},
      {R"({"positions": [], "indices": [], "uvs": 3})", "meshes/t.json /uvs: wants a list"},
      {R"([1, 2])", "meshes/t.json /: wants"},
  };
  for (auto [text, message] : bad) {
    try {
      meshFromJson(nlohmann::json::parse(text), "meshes/t.json");
      ADD_FAILURE() << text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
