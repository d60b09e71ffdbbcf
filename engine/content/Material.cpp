/*
 * Turns a material file into a Material, going through the asset cache of Content so that later
 * loads of the same path skip the parsing. fromJson hands each value to the codec of its field's
 * type, and the codec calls back into MaterialReader to report errors, track its place and check
 * assets. The first problem throws, and nothing is cached then.
 */
#include "engine/content/Material.h"

#include "engine/content/Content.h"

namespace engine {
namespace {

// Reads the fields of one material file with the scene's codecs, so
// colours and asset paths take the same forms as in scenes.
class MaterialReader : public FieldReader {
 public:
  // Keeps references only, so `file` and `content` must outlive the reader.
  MaterialReader(const std::string& file, Content& content) : file_(file), content_(content) {}

  [[noreturn]] void fail(const std::string& expected, const nlohmann::json& got) override {
    throw ContentError(file_ + " " + place() + ": wants " + expected + ", got " + jsonKind(got));
  }
  void enter(const std::string& key) override { place_ += "/" + key; }
  void leave() override { place_.erase(place_.rfind('/')); }
  void deferObject(const std::string&, std::function<void(Object*)>) override {
    throw ContentError(file_ + " " + place() + ": a material cannot refer to scene objects");
  }
  void deferComponent(const std::string&, const std::string&, std::function<bool(Component*)>,
                      const std::string&) override {
    throw ContentError(file_ + " " + place() + ": a material cannot refer to components");
  }
  void checkAsset(const std::string& path) override {
    if (!content_.exists(path))
      throw ContentError(file_ + " " + place() + ": asset '" + path + "' is missing from the content folder");
  }

 private:
  std::string place() const { return place_.empty() ? "/" : place_; }
  const std::string& file_;
  Content& content_;
  std::string place_;
};

}  // namespace

Material Material::fromJson(const nlohmann::json& j, const std::string& file, Content& content) {
  MaterialReader reader(file, content);
  // Checked first because items() would also walk an array, with its indices as keys.
  if (!j.is_object()) reader.fail("{\"color\", \"mainTexture\"}", j);
  Material material;
  // Fields the file leaves out keep their defaults: white and no texture.
  for (auto& [key, value] : j.items()) {
    reader.enter(key);
    if (key == "color") FieldCodec<Vec4>::read(value, material.color, reader);
    else if (key == "mainTexture") FieldCodec<Asset>::read(value, material.mainTexture, reader);
    else throw ContentError(file + " /" + key + ": '" + key + "' is not a field of a material (color, mainTexture)");
    reader.leave();
  }
  return material;
}

std::shared_ptr<Material> Material::load(Content& content, const std::string& path) {
  // The absolute path goes unused because readJson takes the content-relative one.
  return content.asset<Material>(path, [&](const std::filesystem::path&) {
    return std::make_shared<Material>(fromJson(content.readJson(path), path, content));
  });
}

}  // namespace engine
