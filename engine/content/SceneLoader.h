#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

class Scene;
class Content;
class Object;
class Component;
struct TypeInfo;

// Builds the objects of a scene file (and the prefabs it uses) without
// activating them. Every error names the file, the JSON place and what was
// expected, e.g. "scenes/game.json /objects/3/components/1/speed: field
// 'speed' of NavMeshAgent wants a number, got a string".
class SceneLoader : public FieldReader {
 public:
  SceneLoader(Scene& scene, Content& content, std::string file);

  struct Built {
    std::string name;
    std::vector<std::unique_ptr<Object>> roots;
  };
  Built build();
  // Reads the whole file the way build() does, but goes on past each broken
  // object, component, field or reference: every problem, one line each.
  // `asPrefab` reads the file as a prefab on its own.
  std::vector<std::string> check(bool asPrefab = false);

  [[noreturn]] void fail(const std::string& expected, const nlohmann::json& got) override;
  void enter(const std::string& key) override { place_.push_back(key); }
  void leave() override { place_.pop_back(); }
  void deferObject(const std::string& path, std::function<void(Object*)> set) override;
  void deferComponent(const std::string& path, const std::string& typeName, std::function<bool(Component*)> set,
                      const std::string& wanted) override;
  void checkAsset(const std::string& path) override;

 private:
  struct Deferred {
    std::string where;
    const Component* owner;  // the field it fills, so an override can drop it
    std::string field;
    Object* base;
    std::string path;
    std::string typeName;
    std::string wanted;
    std::function<void(Object*)> setObject;
    std::function<bool(Component*)> setComponent;
    unsigned long serial = 0;  // order of making: what a failed step made goes with it
  };
  std::unique_ptr<Object> buildObject(const nlohmann::json& j, Object* parent, int depth, bool asBase);
  std::unique_ptr<Object> instantiate(const nlohmann::json& j, Object* parent, int depth);
  void checkKeys(const nlohmann::json& j);
  void applyProps(Object& o, const nlohmann::json& j);
  void applyComponents(Object& o, const nlohmann::json& list, bool mergeExisting);
  void applyComponent(Object& o, const nlohmann::json& cj, bool mergeExisting);
  void readFields(Component& c, const nlohmann::json& j);
  void readField(Component& c, const TypeInfo& info, const std::string& key, const nlohmann::json& v);
  void buildChildren(Object& o, const nlohmann::json& j, int depth);
  void resolveAll(const std::vector<std::unique_ptr<Object>>& roots);
  void resolve(const Deferred& d, const std::vector<std::unique_ptr<Object>>& roots);
  Object* resolvePath(const Deferred& d, const std::vector<std::unique_ptr<Object>>& roots) const;
  // Runs `step`; while checking, a content error in it is noted and the
  // loader goes on after it as if the step had not been there.
  template <class F> void attempt(F&& step);
  [[noreturn]] void error(const std::string& msg) const;
  std::string where() const;
  void require(bool ok, const std::string& expected, const nlohmann::json& got);

  Scene& scene_;
  Content& content_;
  std::string file_;
  std::string within_;  // "scene.json /objects/2/prefab: " while inside a prefab
  std::vector<std::string> place_;
  Object* base_ = nullptr;  // root of the prefab being built, or null
  std::string fieldName_, typeName_;
  const Component* reading_ = nullptr;  // whose field is being read
  std::vector<Deferred> deferred_;
  unsigned long nextSerial_ = 0;
  std::vector<std::string>* problems_ = nullptr;  // set while checking
  // The prefab files being built, outermost first: one met again is a cycle.
  std::vector<std::string> prefabChain_;
  // Prefabs whose cycle was reported: a check walks each cycle once.
  std::set<std::string> cyclesTold_;
};

}  // namespace engine
