// The scene and prefab loader, with every component type of the game: any
// scene file, and any prefab it uses, gives the built objects or one clear
// content error.
//
// An input is a scene file, optionally followed by a line "#prefab" and the
// text of prefabs/fuzz.json, which the scene may instantiate. The rest of
// the game's content (prefabs, materials, meshes) stands beside them.
#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/Types.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/ContentError.h"
#include "engine/Run.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/JsonMutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefabMark = "\n#prefab\n";

engine::Run& world() {
  static engine::Run* w = [] {
    fs::path content = fuzz::scratch() / "content";
    fs::copy(PH_SOURCE_CONTENT, content, fs::copy_options::recursive);
    auto* made = new engine::Run(content.string(), "");
    app::registerAllTypes(made->types);
    made->log.setEcho(false);
    return made;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Run& w = world();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t mark = text.find(kPrefabMark);
  std::string_view scene = text.substr(0, mark);
  std::string_view prefab = mark == text.npos ? std::string_view() : text.substr(mark + kPrefabMark.size());
  fs::path root = w.content.root();
  fuzz::writeFile(root / "scenes/fuzz.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
  fuzz::writeFile(root / "prefabs/fuzz.json", reinterpret_cast<const uint8_t*>(prefab.data()), prefab.size());
  try {
    engine::SceneLoader(*w.scene, w.content, "scenes/fuzz.json").build();
  } catch (const std::exception&) {
  }
  // The content check reads on past every error: its own paths to crash.
  try {
    engine::SceneLoader(*w.scene, w.content, "scenes/fuzz.json").check();
    engine::SceneLoader(*w.scene, w.content, "prefabs/fuzz.json").check(true);
  } catch (const std::exception&) {
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  // Only the scene part is mutated as JSON; byte mutations reach the prefab.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find(kPrefabMark) != text.npos) return LLVMFuzzerMutate(data, size, maxSize);
  return fuzz::mutateJson(data, size, maxSize, seed,
                          {{"[", "]"}, {"{\"name\":\"n\",\"children\":[", "]}"}, {"{\"a\":", "}"}});
}
