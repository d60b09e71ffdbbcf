/*
 * Builds a scene's object tree from JSON in two passes. The first makes objects, components and
 * children depth first, expanding prefabs in place and laying the instance's overrides on top;
 * references to other objects are only queued in deferred_. The second pass resolves that queue
 * once the whole tree stands, so a field may name an object that comes later in the file. place_,
 * file_ and within_ follow the reading position for messages. build() stops at the first error,
 * while check() runs the same code and collects errors through attempt().
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <iterator>

#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

static constexpr int kMaxPrefabDepth = 16;

SceneLoader::SceneLoader(Scene& scene, Content& content, std::string file)
    : scene_(scene), content_(content), file_(std::move(file)) {}

std::string SceneLoader::where() const {
  std::string p;
  for (auto& k : place_) p += "/" + k;
  return within_ + file_ + " " + (p.empty() ? "/" : p);
}

void SceneLoader::error(const std::string& msg) const { throw ContentError(where() + ": " + msg); }

void SceneLoader::fail(const std::string& expected, const json& got) {
  // A number is shown: "an integer" alone would not say which was too large.
  std::string shown = jsonKind(got) + (got.is_number() ? " " + quoted(got) : "");
  // fieldName_ is set only while readField() reads a registered field; elsewhere the place alone
  // has to do.
  if (!fieldName_.empty())
    error("field '" + fieldName_ + "' of " + typeName_ + " wants " + expected + ", got " + shown);
  error("wants " + expected + ", got " + shown);
}

void SceneLoader::require(bool ok, const std::string& expected, const json& got) {
  if (!ok) fail(expected, got);
}

// Without problems_ the error simply passes through. While checking, a throw skips the leave()
// calls and restores between it and here, so the reading position is put back from copies.
// nextSerial_ is not rolled back: serials stay unique, and those from `serial` on mark what the
// failed step queued.
template <class F> void SceneLoader::attempt(F&& step) {
  if (!problems_) return step();
  std::string file = file_, within = within_, fieldName = fieldName_, typeName = typeName_;
  std::vector<std::string> place = place_;
  Object* base = base_;
  const Component* reading = reading_;
  unsigned long serial = nextSerial_;
  try {
    step();
  } catch (const ContentError& e) {
    problems_->push_back(e.what());
    // The objects the step made are gone: so are the references they waited for.
    std::erase_if(deferred_, [serial](const Deferred& d) { return d.serial >= serial; });
    file_ = file, within_ = within, fieldName_ = fieldName, typeName_ = typeName;
    place_ = place;
    base_ = base;
    reading_ = reading;
  }
}

// The outer catch takes errors raised outside any attempt(), such as an unreadable file or a
// missing "objects" list, after which there is nothing to go on with.
std::vector<std::string> SceneLoader::check(bool asPrefab) {
  std::vector<std::string> problems;
  problems_ = &problems;
  try {
    if (!asPrefab) {
      build();
    } else {
      json root = content_.readJson(file_);
      if (root.is_object() && !root.contains("name")) root["name"] = "prefab";
      // The file itself starts the chain, so a prefab that includes itself is caught at its first
      // inner instance.
      prefabChain_ = {file_};
      std::vector<std::unique_ptr<Object>> roots;
      attempt([&] { roots.push_back(buildObject(root, nullptr, 0, true)); });
      resolveAll(roots);
    }
  } catch (const ContentError& e) {
    problems.push_back(e.what());
  }
  problems_ = nullptr;
  return problems;
}

SceneLoader::Built SceneLoader::build() {
  json doc = content_.readJson(file_);
  Built out;
  require(doc.is_object() && doc.contains("objects") && doc["objects"].is_array(), "{\"name\", \"objects\": [...]}",
          doc);
  // Without a name, "scenes/game.json" is called "game".
  out.name = doc.value("name", std::filesystem::path(file_).stem().string());
  const json& objs = doc["objects"];
  enter("objects");
  for (size_t i = 0; i < objs.size(); ++i) {
    enter(std::to_string(i));
    attempt([&] { out.roots.push_back(buildObject(objs[i], nullptr, 0, false)); });
    leave();
  }
  leave();
  resolveAll(out.roots);
  return out;
}

// An entry with "prefab" needs no name, since the prefab supplies one. `depth` counts prefab
// nesting, not levels of children. With asBase, base_ is set before any component is read, so that
// references queued from here on start at this object.
std::unique_ptr<Object> SceneLoader::buildObject(const json& j, Object* parent, int depth, bool asBase) {
  require(j.is_object(), "an object entry", j);
  checkKeys(j);
  if (j.contains("prefab")) return instantiate(j, parent, depth);
  require(j.contains("name") && j["name"].is_string(), "an object with a \"name\"", j);
  auto o = std::make_unique<Object>(scene_, j["name"].get<std::string>());
  o->parent_ = parent;
  if (asBase) base_ = o.get();
  applyProps(*o, j);
  if (j.contains("components")) applyComponents(*o, j["components"], false);
  buildChildren(*o, j, depth);
  return o;
}

std::unique_ptr<Object> SceneLoader::instantiate(const json& j, Object* parent, int depth) {
  enter("prefab");
  require(j["prefab"].is_string(), "a prefab file path", j["prefab"]);
  // The outermost prefab has depth 0, so sixteen nested levels pass and the seventeenth fails.
  if (depth >= kMaxPrefabDepth) error("prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " (a cycle?)");
  std::string prefabFile = j["prefab"].get<std::string>();
  if (std::find(prefabChain_.begin(), prefabChain_.end(), prefabFile) != prefabChain_.end()) {
    // Said once with its place; the check then steps over the cycle's
    // other ways in, which would each walk it again.
    if (problems_ && !cyclesTold_.insert(prefabFile).second) {
      // Balances enter("prefab"); the bare object returned only lets the check carry on.
      leave();
      return std::make_unique<Object>(scene_, "prefab");
    }
    error("prefab '" + prefabFile + "' includes itself (a cycle)");
  }
  json prefab;
  try {
    prefab = content_.readJson(prefabFile);
  } catch (const ContentError& e) {
    // Thrown again so that the message also tells which instance asked for the prefab.
    error(e.what());
  }
  // The prefab's own paths are relative to the instance's root; its errors
  // name the instance first, then the place in the prefab file.
  std::string savedFile = file_, savedWithin = within_;
  // Taken before leave(), so that the prefix still ends in "/prefab".
  within_ = where() + ": ";
  leave();
  auto savedPlace = place_;
  Object* savedBase = base_;
  file_ = prefabFile;
  place_.clear();
  std::unique_ptr<Object> o;
  {
    json root = prefab;
    if (root.is_object() && !root.contains("name")) root["name"] = "prefab";
    prefabChain_.push_back(prefabFile);
    // Pops the chain even when buildObject() throws; attempt() does not restore prefabChain_, and
    // a leftover entry would make a later use of the same prefab look like a cycle.
    struct Chained {
      std::vector<std::string>& chain;
      ~Chained() { chain.pop_back(); }
    } chained{prefabChain_};
    o = buildObject(root, parent, depth + 1, true);
  }
  // Restored before the overrides are read: their errors belong to the instance's file, and their
  // references start from the outer base, not from this prefab's root.
  file_ = savedFile;
  within_ = savedWithin;
  place_ = savedPlace;
  base_ = savedBase;
  // Overrides written in the instance.
  applyProps(*o, j);
  if (j.contains("components")) applyComponents(*o, j["components"], true);
  // Children listed in the instance are added after the prefab's own; none are matched by name or
  // replaced.
  buildChildren(*o, j, depth);
  return o;
}

void SceneLoader::checkKeys(const json& j) {
  static const char* const known[] = {"name",      "tag",        "layer",    "active",
                                      "transform", "components", "children", "prefab"};
  for (auto& [key, v] : j.items()) {
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      error("unknown key '" + key + "' (name, tag, layer, active, transform, components, children, prefab)");
  }
}

// Touches only the keys present. An instance runs this again after its prefab is built, so keys it
// leaves out keep the prefab's values.
void SceneLoader::applyProps(Object& o, const json& j) {
  if (j.contains("name")) {
    enter("name");
    require(j["name"].is_string(), "a string", j["name"]);
    o.name_ = j["name"].get<std::string>();
    leave();
  }
  if (j.contains("tag")) {
    enter("tag");
    require(j["tag"].is_string(), "a string", j["tag"]);
    o.tag_ = j["tag"].get<std::string>();
    leave();
  }
  if (j.contains("layer")) {
    enter("layer");
    const json& l = j["layer"];
    // Everything unusable ends as -1 and fails below: 32 is out of range, 1.5 is no integer, and
    // an unknown name gives -1 from layerByName().
    int layer = isIntIn(l, 0, 31) ? l.get<int>() : l.is_string() ? content_.layerByName(l.get<std::string>()) : -1;
    require(layer >= 0 && layer <= 31, "a layer number 0..31 or a layer name", l);
    o.layer_ = layer;
    leave();
  }
  if (j.contains("active")) {
    enter("active");
    require(j["active"].is_boolean(), "true or false", j["active"]);
    o.activeSelf_ = j["active"].get<bool>();
    leave();
  }
  if (j.contains("transform")) {
    enter("transform");
    const json& t = j["transform"];
    require(t.is_object(), "{\"position\", \"rotation\", \"scale\"}", t);
    for (auto& [key, v] : t.items()) {
      enter(key);
      if (key == "position") {
        Vec3 p;
        FieldCodec<Vec3>::read(v, p, *this);
        o.transform().setLocalPosition(p);
      } else if (key == "rotation") {
        Quat q;
        FieldCodec<Quat>::read(v, q, *this);
        o.transform().setLocalRotation(q);
      } else if (key == "scale") {
        Vec3 sc;
        FieldCodec<Vec3>::read(v, sc, *this);
        o.transform().setLocalScale(sc);
      } else {
        error("unknown transform key '" + key + "' (position, rotation, scale)");
      }
      leave();
    }
    leave();
  }
}

void SceneLoader::applyComponents(Object& o, const json& list, bool mergeExisting) {
  enter("components");
  require(list.is_array(), "a list of components", list);
  for (size_t i = 0; i < list.size(); ++i) {
    enter(std::to_string(i));
    attempt([&] { applyComponent(o, list[i], mergeExisting); });
    leave();
  }
  leave();
}

void SceneLoader::applyComponent(Object& o, const json& cj, bool mergeExisting) {
  require(cj.is_object() && cj.contains("type") && cj["type"].is_string(), "{\"type\": name, fields...}", cj);
  std::string type = cj["type"].get<std::string>();
  const TypeInfo* info = scene_.types().find(type);
  if (!info) error("unknown component type '" + type + "'");
  // An override changes the component of that type already there, and only in the fields it names;
  // if there is none, it is added as new.
  Component* c = mergeExisting ? o.componentByType(type) : nullptr;
  if (!c) {
    std::unique_ptr<Component> made = info->create();
    made->type_ = info;
    c = &o.addComponent(std::move(made));
  }
  readFields(*c, cj);
}

void SceneLoader::readFields(Component& c, const json& j) {
  const TypeInfo* info = c.typeInfo();
  for (auto& [key, v] : j.items()) {
    if (key == "type") continue;
    enter(key);
    const std::string& field = key;
    const json& value = v;
    attempt([&] { readField(c, *info, field, value); });
    leave();
  }
  // Runs after all fields, so it can judge them together. For an overridden component it runs once
  // on the prefab's values and again on the merged ones, and both must pass.
  if (info->validate) {
    std::string problem = info->validate(c);
    if (!problem.empty()) error(info->name + ": " + problem);
  }
}

void SceneLoader::readField(Component& c, const TypeInfo& info, const std::string& key, const json& v) {
  if (key == "enabled") {
    require(v.is_boolean(), "true or false", v);
    c.enabled_ = v.get<bool>();
    return;
  }
  const FieldInfo* f = info.field(key);
  if (!f) error("'" + key + "' is not a field of " + info.name);
  // Set before the read because fail() names the field from these, and deferObject() and
  // deferComponent() store reading_ and fieldName_ as the reference's owner.
  fieldName_ = key;
  typeName_ = info.name;
  reading_ = &c;
  // Reading a field again (a prefab override) replaces the references
  // the earlier value was waiting for.
  std::erase_if(deferred_, [&](const Deferred& d) { return d.owner == &c && d.field == key; });
  f->read(c, v, *this);
  fieldName_.clear();
  reading_ = nullptr;
}

void SceneLoader::buildChildren(Object& o, const json& j, int depth) {
  if (!j.contains("children")) return;
  enter("children");
  const json& kids = j["children"];
  require(kids.is_array(), "a list of objects", kids);
  for (size_t i = 0; i < kids.size(); ++i) {
    enter(std::to_string(i));
    // The child joins children_ only once it is built whole; one that fails is left out.
    attempt([&] { o.children_.push_back(buildObject(kids[i], &o, depth, false)); });
    leave();
  }
  leave();
}

void SceneLoader::deferObject(const std::string& path, std::function<void(Object*)> set) {
  // where() is stored as text now, because place_ will have moved on by the time the reference is
  // resolved.
  deferred_.push_back({where(), reading_, fieldName_, base_, path, "", "", std::move(set), nullptr, nextSerial_++});
}

// Fills setComponent and leaves setObject empty, which is how resolve() tells the two kinds apart.
void SceneLoader::deferComponent(const std::string& path, const std::string& typeName,
                                 std::function<bool(Component*)> set, const std::string& wanted) {
  deferred_.push_back(
      {where(), reading_, fieldName_, base_, path, typeName, wanted, nullptr, std::move(set), nextSerial_++});
}

void SceneLoader::checkAsset(const std::string& path) {
  try {
    content_.resolve(path);
  } catch (const ContentError& e) {
    error(e.what());
  }
}

// For "Room/Lamp/Bulb" in a scene, the root "Room" is found here and "Lamp/Bulb" is left to its
// findPath(). The first root with the name decides; a later one of the same name is not tried.
Object* SceneLoader::resolvePath(const Deferred& d, const std::vector<std::unique_ptr<Object>>& roots) const {
  std::string_view path = d.path;
  // Inside a prefab, paths start at the instance's root; a leading "/"
  // starts at the scene's root anyway.
  if (d.base && !path.starts_with("/")) return d.base->findPath(path);
  if (path.starts_with("/")) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots)
    if (r->name() == first) return slash == std::string_view::npos ? r.get() : r->findPath(path.substr(slash + 1));
  return nullptr;
}

void SceneLoader::resolveAll(const std::vector<std::unique_ptr<Object>>& roots) {
  // A failure here erases nothing from deferred_, as every queued serial is below nextSerial_, so
  // the loop stays valid. A setter must not queue new references, since growing the vector would
  // break the loop.
  for (const Deferred& d : deferred_) attempt([&] { resolve(d, roots); });
}

void SceneLoader::resolve(const Deferred& d, const std::vector<std::unique_ptr<Object>>& roots) {
  Object* o = resolvePath(d, roots);
  // Thrown with the stored place rather than through error(), whose where() no longer points at
  // the field.
  if (!o) throw ContentError(d.where + ": no object at path '" + d.path + "'");
  if (d.setObject) {
    d.setObject(o);
    return;
  }
  bool ok = false;
  if (!d.typeName.empty()) {
    Component* c = o->componentByType(d.typeName);
    try {
      ok = c && d.setComponent(c);
    } catch (const ContentError& e) {
      // The component is there but cannot serve: the setter says why.
      throw ContentError(d.where + ": object '" + d.path + "' " + e.what());
    }
  } else {
    // With no type name, the components are offered in turn, and the first the setter accepts is
    // taken.
    for (auto& c : o->components())
      if ((ok = d.setComponent(c.get()))) break;
  }
  if (!ok)
    throw ContentError(d.where + ": object '" + d.path + "' has no component " +
                       (d.typeName.empty() ? d.wanted : d.typeName));
}

}  // namespace engine
