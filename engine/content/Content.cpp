/*
 * Finds files under the content root and reads JSON from them. File access goes through resolve(),
 * which rejects bad paths with a ContentError. The scene and layer lookups share build.json, which
 * build() reads on first use and keeps.
 */
#include "engine/content/Content.h"

#include "engine/content/JsonText.h"
#include "engine/core/ContentError.h"

namespace engine {

namespace fs = std::filesystem;

Content::Content(fs::path root) : root_(fs::weakly_canonical(root)) {}

fs::path Content::resolve(std::string_view rel) const {
  fs::path p(rel);
  // A path is quoted cut: it may be a megabyte of text.
  std::string shown = cut(rel);
  if (rel.empty() || p.is_absolute())
    throw ContentError("content path '" + shown + "' must be relative to the content folder");
  // Compares whole path parts, so `a..b` is allowed, while `a/../b` is refused even though it
  // would stay inside the folder.
  for (auto& part : p)
    if (part == "..") throw ContentError("content path '" + shown + "' leaves the content folder");
  fs::path full = root_ / p;
  std::error_code ec;
  // With an error code this overload does not throw, so an unreachable file ends up as a
  // ContentError below.
  fs::file_status status = fs::status(full, ec);
  if (!fs::exists(status)) throw ContentError("missing content file '" + shown + "'");
  // Opening a FIFO would wait for a writer forever; a folder reads as nothing.
  if (!fs::is_regular_file(status)) throw ContentError("content file '" + shown + "' is not a regular file");
  return full;
}

// False also for a folder or a path that resolve() refuses, not just for a missing file.
bool Content::exists(std::string_view rel) const {
  try {
    resolve(rel);
    return true;
  } catch (const ContentError&) {
    return false;
  }
}

nlohmann::json Content::readJson(std::string_view rel) const {
  fs::path full = resolve(rel);
  try {
    return parseJson(readJsonFile(full, std::string(rel)), std::string(rel));
  } catch (const JsonError& e) {
    // Callers then have one exception type to catch, whether the file is missing or malformed.
    throw ContentError(e.what());
  }
}

const nlohmann::json& Content::build() const {
  if (!buildRead_) {
    build_ = readJson("build.json");
    buildRead_ = true;
    if (!build_.is_object() || !build_.contains("scenes") || !build_["scenes"].is_array())
      throw ContentError("build.json: wants {\"scenes\": [scene file, ...]}");
  }
  return build_;
}

int Content::sceneCount() const { return static_cast<int>(build()["scenes"].size()); }

std::string Content::scenePath(int index) const {
  const auto& scenes = build()["scenes"];
  // Indexes start at 0: with two scenes, 1 is the last and 2 throws.
  if (index < 0 || index >= static_cast<int>(scenes.size()))
    throw ContentError("build.json has no scene " + std::to_string(index) + " (it lists " +
                       std::to_string(scenes.size()) + ")");
  if (!scenes[index].is_string())
    throw ContentError("build.json /scenes/" + std::to_string(index) + ": wants a file path");
  return scenes[index].get<std::string>();
}

int Content::layerByName(std::string_view name) const {
  static const std::pair<const char*, int> builtIn[] = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  // Built-in names win and need no build.json, so an entry there cannot move `Water` from 4.
  for (auto& [n, v] : builtIn)
    if (name == n) return v;
  const auto& b = build();
  if (b.contains("layers") && b["layers"].is_object()) {
    auto it = b["layers"].find(std::string(name));
    if (it != b["layers"].end() && isIntIn(*it, 0, 31)) return it->get<int>();
  }
  // An unknown name and an entry with an unusable number both give -1.
  return -1;
}

}  // namespace engine
