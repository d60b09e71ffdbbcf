#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The content folder: scene files by build index (build.json), JSON and
// other assets by content-relative path, and a cache of loaded assets.
// Paths never leave the folder.
class Content {
 public:
  explicit Content(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // Absolute path of a content-relative one; a ContentError for an absolute
  // path, one that climbs out with "..", or a missing file.
  std::filesystem::path resolve(std::string_view rel) const;
  bool exists(std::string_view rel) const;
  // Parsed JSON; a ContentError naming the file, line and column on bad JSON.
  nlohmann::json readJson(std::string_view rel) const;

  // From build.json: {"scenes": [...], "layers": {"Player": 8, ...}}.
  std::string scenePath(int buildIndex) const;
  int sceneCount() const;
  // A layer by name (the built-in ones and those of build.json), or -1.
  int layerByName(std::string_view name) const;

  // A shared asset, made once per path by `make` from its absolute path.
  template <class T>
  std::shared_ptr<T> asset(const std::string& rel,
                           const std::function<std::shared_ptr<T>(const std::filesystem::path&)>& make) {
    auto key = std::make_pair(std::type_index(typeid(T)), rel);
    auto it = cache_.find(key);
    if (it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    std::shared_ptr<T> a = make(resolve(rel));
    cache_[key] = a;
    return a;
  }

 private:
  const nlohmann::json& build() const;
  std::filesystem::path root_;
  mutable nlohmann::json build_;
  mutable bool buildRead_ = false;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace engine
