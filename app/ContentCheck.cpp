#include "app/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "app/Types.h"
#include "engine/anim/Clip.h"
#include "engine/anim/ControllerAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Material.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ContentError.h"
#include "engine/Run.h"
#include "engine/physics/ColliderMesh.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, std::string_view end) { return s.ends_with(end); }

// The header of a PNG file: its signature, then an IHDR chunk with a size
// that is not zero. The pixels are the renderer's to decode.
void checkPng(const fs::path& file, const std::string& rel) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() < 24 || !std::equal(kSignature, kSignature + 8, h) || !std::equal(h + 12, h + 16, "IHDR"))
    throw engine::ContentError(rel + ": not a PNG image");
  auto word = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  if (word(16) == 0 || word(20) == 0) throw engine::ContentError(rel + ": a PNG image of no pixels");
}

// The scene files build.json lists; a broken build.json is a problem too.
std::set<std::string> buildScenes(engine::Content& content, std::vector<std::string>& problems) {
  std::set<std::string> scenes;
  try {
    for (int i = 0; i < content.sceneCount(); ++i) {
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
  if (listedScene || rel.starts_with("scenes/")) {
    add(problems, engine::SceneLoader(*w.scene, c, rel).check());
  } else if (endsWith(rel, ".controller.json")) {
    engine::ControllerAsset::load(c, rel);
  } else if (endsWith(rel, ".clip.json")) {
    engine::Clip::load(c, rel);
  } else if (rel.starts_with("prefabs/") && endsWith(rel, ".json")) {
    add(problems, engine::SceneLoader(*w.scene, c, rel).check(true));
  } else if (rel.starts_with("materials/") && endsWith(rel, ".json")) {
    engine::Material::load(c, rel);
  } else if (rel.starts_with("meshes/") && endsWith(rel, ".json")) {
    engine::ColliderMesh::load(c, rel);
  } else if (endsWith(rel, ".png")) {
    checkPng(c.resolve(rel), rel);
  } else if (endsWith(rel, ".ogg") || endsWith(rel, ".wav")) {
    engine::AudioClip::load(c.resolve(rel), rel);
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
  for (const std::string& scene : listed)
    if (!w.content.exists(scene)) report.problems.push_back("build.json lists '" + scene + "', which is missing");
  std::sort(files.begin(), files.end());
  for (const std::string& rel : files) {
    if (rel == "build.json") continue;
    ++report.files;
    try {
      checkFile(w, rel, listed.count(rel) > 0, report.problems);
    } catch (const std::exception& e) {
      report.problems.push_back(e.what());
    }
  }
  return report;
}

}  // namespace app
