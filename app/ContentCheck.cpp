#include "app/ContentCheck.h"

#include <algorithm>
#include <set>

#include "app/Types.h"
#include "engine/anim/Clip.h"
#include "engine/anim/ControllerAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ImageFile.h"
#include "engine/content/Material.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ContentError.h"
#include "engine/Run.h"
#include "engine/content/LightBakeFile.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/ColliderMesh.h"
#include "engine/ui/ControlMap.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, std::string_view end) { return s.ends_with(end); }

// The counts the renderer holds a mesh to (the collider reader takes
// positions and triangles only): one normal and one texture coordinate per
// vertex when there are any.
void checkRenderMesh(engine::Content& c, const std::string& rel) {
  nlohmann::json j = c.readJson(rel);
  if (!j.is_object() || !j.contains("positions") || !j["positions"].is_array()) return;
  size_t count = j["positions"].size();
  for (const char* key : {"normals", "uvs"}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_array()) throw engine::ContentError(rel + " /" + key + ": wants a list");
    if (size_t n = j[key].size(); n != count)
      throw engine::ContentError(rel + " /" + key + ": " + std::to_string(n) + " for " + std::to_string(count) +
                                 " vertices; the renderer wants one per vertex");
  }
}

// The scene files build.json lists; a broken build.json is a problem too.
std::set<std::string> buildScenes(engine::Content& content, std::vector<std::string>& problems) {
  std::set<std::string> scenes;
  try {
    for (int i = 0; i < content.sceneCount(); ++i) {
      // A ContentError costs only its own entry and the loop goes on; any other failure, or one in
      // sceneCount(), ends it with the scenes found so far.
      try {
        scenes.insert(content.scenePath(i));
      } catch (const engine::ContentError& e) {
        problems.push_back(e.what());
      }
    }
  } catch (const std::exception& e) {
    problems.push_back(e.what());
  }
  return scenes;
}

void add(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// One file by what it is; throws for a problem the file's own reader finds.
void checkFile(engine::Run& w, const std::string& rel, bool listedScene, std::vector<std::string>& problems) {
  engine::Content& c = w.content;
  if (endsWith(rel, ".navmesh")) {
    // Whether it still fits its scene only a load of the scene can tell.
    if (auto bake = engine::readNavBake(c.resolve(rel))) engine::NavMesh().load(bake->mesh);
  } else if (endsWith(rel, ".light")) {
    // Likewise: only the window build's load of the scene tells whether it fits.
    engine::readLightBake(c.resolve(rel));
  } else if (listedScene || rel.starts_with("scenes/")) {
    add(problems, engine::SceneLoader(*w.scene, c, rel).check());
  } else if (endsWith(rel, ".controller.json")) {
    engine::ControllerAsset::load(c, rel);
  } else if (endsWith(rel, ".clip.json")) {
    engine::Clip::load(c, rel);
  } else if (rel.starts_with("prefabs/") && endsWith(rel, ".json")) {
    add(problems, engine::SceneLoader(*w.scene, c, rel).check(true));
  } else if (rel.starts_with("materials/") && endsWith(rel, ".json")) {
    // Its texture is decoded as an image: a sound file there passes the
    // path check and fails only when drawn.
    std::string texture = engine::Material::load(c, rel)->mainTexture.path;
    if (!texture.empty()) engine::checkImage(c.resolve(texture), rel + " /mainTexture: " + texture);
  } else if (rel.starts_with("meshes/") && endsWith(rel, ".json")) {
    engine::ColliderMesh::load(c, rel);
    checkRenderMesh(c, rel);
  } else if (endsWith(rel, ".png")) {
    engine::checkImage(c.resolve(rel), rel);
  } else if (endsWith(rel, ".ogg") || endsWith(rel, ".wav")) {
    engine::AudioClip::load(c.resolve(rel), rel)->decode();
  } else if (endsWith(rel, ".json")) {
    c.readJson(rel);
  }
}

}  // namespace

ContentReport checkContent(const std::string& dir) {
  ContentReport report;
  engine::Run w(dir, "");
  w.log.setEcho(false);
  registerAllTypes(w.types);
  std::set<std::string> listed = buildScenes(w.content, report.problems);
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(w.content.root(), ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), w.content.root()).generic_string());
  if (ec) report.problems.push_back(dir + ": cannot be listed (" + ec.message() + ")");
  for (const std::string& scene : listed) {
    try {
      w.content.resolve(scene);
    } catch (const engine::ContentError& e) {
      report.problems.push_back("build.json lists '" + scene + "': " + e.what());
    }
  }
  // The window build reads the controls before its first frame.
  try {
    engine::ControlMap::load(w.content);
  } catch (const std::exception& e) {
    report.problems.push_back(e.what());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& rel : files) {
    if (rel == "build.json") continue;
    ++report.files;
    if (rel == "input.json") continue;  // checked above, as the window build reads it
    try {
      checkFile(w, rel, listed.count(rel) > 0, report.problems);
    } catch (const std::exception& e) {
      report.problems.push_back(e.what());
    }
  }
  return report;
}

}  // namespace app
