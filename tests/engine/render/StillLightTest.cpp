/*
 * Bakes the light of a small room to a file, loads the room again and checks whether its still
 * meshes are lit from that bake. The tests work through a content folder on disk: writeRoom() sets
 * the scene, bake() writes room.light from the loaded scene, and load() starts a new world and
 * returns what it logged about the bake. floor() needs a load() before it, since it asks the world
 * and the StillLight service that load() made.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "engine/content/LightBakeFile.h"
#include "engine/render/StillLight.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A floor and a table top under a lamp in a shade (an object of its own),
// in a content folder of its own that the test bakes and changes.
class StillLightTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder.
  StillLightTest() : dir_(fs::temp_directory_path() / ("ph-still-light-" + std::to_string(getpid()))) {
    fs::create_directories(dir_ / "scenes");
    write("build.json", R"({"scenes": ["scenes/room.json"]})");
    writeRoom(0.75f);
  }
  ~StillLightTest() override { fs::remove_all(dir_); }

  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next load reads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  void writeRoom(float tableHeight) {
    write("scenes/room.json", R"({"name": "Room", "objects": [
      {"name": "Lamp", "transform": {"position": [0, 2.5, 0]}, "components": [{"type": "Light", "range": 9}]},
      {"name": "Shade", "transform": {"position": [0, 2.5, 0], "scale": [0.4, 0.3, 0.4]},
       "components": [{"type": "MeshRenderer"}]},
      {"name": "Floor", "transform": {"scale": [6, 0.1, 6]}, "components": [{"type": "MeshRenderer"}]},
      {"name": "Table", "transform": {"position": [0, )" +
                                  std::to_string(tableHeight) +
                                  R"(, 0], "scale": [1, 0.05, 1]}, "components": [{"type": "MeshRenderer"}]}]})");
  }

  // Loads the room in a window build's world; what it logged about the bake.
  std::vector<std::string> load() {
    // Replaces the world of the load before, so still_ has to be set again below.
    world_ = std::make_unique<engine::Run>(dir_.string(), "");
    world_->log.setEcho(false);
    Light::registerType(world_->types);
    MeshRenderer::registerType(world_->types);
    still_ = &world_->scene->addService(std::make_unique<StillLight>(*world_->scene));
    world_->scene->loadNow(0);
    std::vector<std::string> said;
    // Other log lines are dropped, so an empty result means only that nothing was said about the
    // bake.
    for (const std::string& l : world_->log.lines())
      if (l.starts_with("light bake")) said.push_back(l);
    return said;
  }
  const BakedMesh* floor() { return still_->baked(*world_->scene->get("Floor").getComponent<MeshRenderer>()); }
  void bake() {
    load();
    StillScene s = gatherStill(*world_->scene);
    // The hash of the gathered scene is stored beside the baked light, which lets a later load
    // tell that the room has changed since.
    writeLightBake(dir_ / "scenes/room.light", {s.hash, s.bake()});
  }

  fs::path dir_;
  std::unique_ptr<engine::Run> world_;
  StillLight* still_ = nullptr;
};

TEST_F(StillLightTest, AFreshBakeLightsTheStillMeshesWithoutAWord) {
  bake();
  EXPECT_TRUE(load().empty());
  ASSERT_NE(floor(), nullptr);
  const MeshData& mesh = floor()->mesh;
  ASSERT_EQ(mesh.colours.size(), mesh.positions.size());
  EXPECT_GT(mesh.positions.size(), 100u);
  // The shade round the bulb casts no shadow of it: the open floor gets
  // the lamp's light besides the ambient 0.35.
  float brightest = 0;
  for (glm::vec3 c : mesh.colours) brightest = std::max(brightest, c.r);
  // 0.7 is twice the ambient, so the lamp has to add more than 0.35 at one vertex at least; a
  // floor wholly in shadow would stay at 0.35.
  EXPECT_GT(brightest, 0.7f);
}

TEST_F(StillLightTest, AMissingStaleOrDamagedBakeIsLitTheOldWayWithOneLine) {
  EXPECT_EQ(load(), std::vector<std::string>{"light bake of scenes/room.json: no bake; lit the old way (run "
                                             "scripts/bake-content)"});
  EXPECT_EQ(floor(), nullptr);

  bake();
  // Moves the table after the bake, so room.light still holds the hash for a height of 0.75.
  writeRoom(0.5f);
  EXPECT_EQ(load(), std::vector<std::string>{"light bake of scenes/room.json: stale (the still geometry or its "
                                             "lights changed); lit the old way (run scripts/bake-content)"});
  EXPECT_EQ(floor(), nullptr);

  // Bakes again for the table at 0.5; otherwise the file would be stale as well as damaged.
  bake();
  // Only the tail of the file is lost, yet the floor must have no baked mesh either: a damaged
  // bake is refused whole.
  fs::resize_file(dir_ / "scenes/room.light", fs::file_size(dir_ / "scenes/room.light") - 7);
  EXPECT_EQ(load(), std::vector<std::string>{"light bake of scenes/room.json: room.light: cut short at mesh 2; lit "
                                             "the old way"});
  EXPECT_EQ(floor(), nullptr);
}

}  // namespace
}  // namespace engine
