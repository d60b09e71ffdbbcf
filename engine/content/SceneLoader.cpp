/*
 * Turns a scene's JSON into a tree of objects in two passes. build() walks the "objects" list
 * through buildObject, which hands prefab entries to instantiate and otherwise fills in
 * properties, then components, then children. References met while reading fields are queued in
 * deferred_, and resolveAll fills them once the whole tree stands. The walk keeps its position in
 * file_, within_ and place_, from which where() makes the location in an error, so an enter()
 * needs its matching leave(). A content error is thrown and ends the load.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <iterator>

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

static constexpr int kMaxPrefabDepth = 16;

SceneLoader::SceneLoader(Scene& scene, Content& content, std::string file)
    : scene_(scene), content_(content), file_(std::move(file)) {}

// With file_ "a.json" and place_ {"objects", "3"} this gives "a.json /objects/3"; an empty place_
// gives "a.json /". within_ goes first and brings its own ": ".
std::string SceneLoader::where() const {
  std::string p;
  for (auto& k : place_) p += "/" + k;
  return within_ + file_ + " " + (p.empty() ? "/" : p);
}

void SceneLoader::error(const std::string& msg) const { throw ContentError(where() + ": " + msg); }

// fieldName_ is set only while readFields runs a codec, so the same codec called for a transform
// gets the shorter message.
void SceneLoader::fail(const std::string& expected, const json& got) {
  if (!fieldName_.empty())
    error("field '" + fieldName_ + "' of " + typeName_ + " wants " + expected + ", got " + jsonKind(got));
  error("wants " + expected + ", got " + jsonKind(got));
}

void SceneLoader::require(bool ok, const std::string& expected, const json& got) {
  if (!ok) fail(expected, got);
}

SceneLoader::Built SceneLoader::build() {
  json doc = content_.readJson(file_);
  Built out;
  require(doc.is_object() && doc.contains("objects") && doc["objects"].is_array(),
          "{\"name\", \"objects\": [...]}", doc);
  // Without a "name" the file's stem serves: "scenes/game.json" gives "game".
  out.name = doc.value("name", std::filesystem::path(file_).stem().string());
  const json& objs = doc["objects"];
  enter("objects");
  for (size_t i = 0; i < objs.size(); ++i) {
    enter(std::to_string(i));
    out.roots.push_back(buildObject(objs[i], nullptr, 0, false));
    leave();
  }
  leave();
  // The deferred setters hold references into components. The objects live behind unique_ptr, so
  // growing and passing on the list of roots has not moved them.
  resolveAll(out.roots);
  return out;
}

// `depth` counts prefabs inside prefabs, not levels of children. `asBase` marks the root of a
// prefab file.
std::unique_ptr<Object> SceneLoader::buildObject(const json& j, Object* parent, int depth, bool asBase) {
  require(j.is_object(), "an object entry", j);
  checkKeys(j);
  if (j.contains("prefab")) return instantiate(j, parent, depth);
  require(j.contains("name") && j["name"].is_string(), "an object with a \"name\"", j);
  auto o = std::make_unique<Object>(scene_, j["name"].get<std::string>());
  // Only the upward link is set here; the parent gets ownership when buildChildren receives the
  // finished object.
  o->parent_ = parent;
  // Must come before the components are read, since each reference they defer records the base_ of
  // that moment.
  if (asBase) base_ = o.get();
  applyProps(*o, j);
  if (j.contains("components")) applyComponents(*o, j["components"], false);
  buildChildren(*o, j, depth);
  return o;
}

std::unique_ptr<Object> SceneLoader::instantiate(const json& j, Object* parent, int depth) {
  enter("prefab");
  require(j["prefab"].is_string(), "a prefab file path", j["prefab"]);
  // Tested before the file is read. Depths 0 to 15 pass, so sixteen nested prefabs load and a
  // seventeenth fails; a prefab that contains itself would otherwise recurse without end.
  if (depth >= kMaxPrefabDepth) error("prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " (a cycle?)");
  std::string prefabFile = j["prefab"].get<std::string>();
  json prefab;
  try {
    prefab = content_.readJson(prefabFile);
  } catch (const ContentError& e) {
    // Thrown again through error() so that the message starts with the place of the instance.
    error(e.what());
  }
  // The prefab's own paths are relative to the instance's root; its errors
  // name the instance first, then the place in the prefab file.
  std::string savedFile = file_, savedWithin = within_;
  // The order matters: where() runs while "prefab" is still the last key, and leave() then drops
  // that key, so the place saved next is the instance's own.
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
    o = buildObject(root, parent, depth + 1, true);
  }
  file_ = savedFile;
  within_ = savedWithin;
  place_ = savedPlace;
  base_ = savedBase;
  // Overrides written in the instance.
  applyProps(*o, j);
  // Merging changes just the listed fields of a component the prefab already has, and adds types
  // it lacks. base_ is restored by now, so references in overrides start from the instance's
  // surroundings, not from the prefab's root.
  if (j.contains("components")) applyComponents(*o, j["components"], true);
  buildChildren(*o, j, depth);
  return o;
}

// A misspelt key stops the load instead of being ignored. A new key must go into both the array
// and the message.
void SceneLoader::checkKeys(const json& j) {
  static const char* const known[] = {"name", "tag", "layer", "active", "transform", "components", "children", "prefab"};
  for (auto& [key, v] : j.items()) {
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      error("unknown key '" + key + "' (name, tag, layer, active, transform, components, children, prefab)");
  }
}

// Touches only the keys present, so a second run with an instance's entry keeps whatever the
// prefab set and the instance leaves out.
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
    // A value that is neither an integer nor a string becomes -1 and fails the range check below;
    // 2.0 is such a value.
    int layer = l.is_number_integer() ? l.get<int>() : l.is_string() ? content_.layerByName(l.get<std::string>()) : -1;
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
    const json& cj = list[i];
    require(cj.is_object() && cj.contains("type") && cj["type"].is_string(), "{\"type\": name, fields...}", cj);
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = scene_.types().find(type);
    if (!info) error("unknown component type '" + type + "'");
    // Outside a prefab override nothing is looked up, so two entries of one type make two
    // components.
    Component* c = mergeExisting ? o.componentByType(type) : nullptr;
    if (!c) {
      std::unique_ptr<Component> made = info->create();
      // readFields finds the fields through type_, so it must be set first.
      made->type_ = info;
      c = &o.addComponent(std::move(made));
    }
    readFields(*c, cj);
    leave();
  }
  leave();
}

// Fields the entry leaves out keep their present value: the C++ default, or the prefab's in an
// override.
void SceneLoader::readFields(Component& c, const json& j) {
  const TypeInfo* info = c.typeInfo();
  for (auto& [key, v] : j.items()) {
    if (key == "type") continue;
    enter(key);
    if (key == "enabled") {
      require(v.is_boolean(), "true or false", v);
      // Written directly because setEnabled() would emit a trace and could wake a component that
      // is still being built.
      c.enabled_ = v.get<bool>();
    } else {
      const FieldInfo* f = info->field(key);
      if (!f) error("'" + key + "' is not a field of " + info->name);
      fieldName_ = key;
      typeName_ = info->name;
      // deferObject and deferComponent copy the owner and field name into their entry, which lets
      // a later override find it. Both are reset after the read.
      reading_ = &c;
      // Reading a field again (a prefab override) replaces the references
      // the earlier value was waiting for.
      const std::string& field = key;
      std::erase_if(deferred_, [&](const Deferred& d) { return d.owner == &c && d.field == field; });
      f->read(c, v, *this);
      fieldName_.clear();
      reading_ = nullptr;
    }
    leave();
  }
  // Runs after the last key, so a rule across several fields sees their final values whatever
  // their order in the file. An empty string means no problem.
  if (info->validate) {
    std::string problem = info->validate(c);
    if (!problem.empty()) error(info->name + ": " + problem);
  }
}

// New children go after those already there, so an instance's children follow the prefab's.
// `depth` passes through unchanged.
void SceneLoader::buildChildren(Object& o, const json& j, int depth) {
  if (!j.contains("children")) return;
  enter("children");
  const json& kids = j["children"];
  require(kids.is_array(), "a list of objects", kids);
  for (size_t i = 0; i < kids.size(); ++i) {
    enter(std::to_string(i));
    o.children_.push_back(buildObject(kids[i], &o, depth, false));
    leave();
  }
  leave();
}

// The location is stored as text now, because place_ will have moved on by the time the reference
// is resolved.
void SceneLoader::deferObject(const std::string& path, std::function<void(Object*)> set) {
  deferred_.push_back({where(), reading_, fieldName_, base_, path, "", "", std::move(set), nullptr});
}

void SceneLoader::deferComponent(const std::string& path, const std::string& typeName,
                                 std::function<bool(Component*)> set, const std::string& wanted) {
  deferred_.push_back({where(), reading_, fieldName_, base_, path, typeName, wanted, nullptr, std::move(set)});
}

void SceneLoader::checkAsset(const std::string& path) {
  try {
    content_.resolve(path);
  } catch (const ContentError& e) {
    error(e.what());
  }
}

// For "/UI/Score" the slash goes, "UI" picks the root and findPath gets "Score"; "/UI" alone gives
// the root itself. Among roots of the same name the first decides, even if the rest of the path
// lies under another.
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
  for (const Deferred& d : deferred_) {
    Object* o = resolvePath(d, roots);
    if (!o) throw ContentError(d.where + ": no object at path '" + d.path + "'");
    // An entry carries either setObject or setComponent, so this test tells the two kinds apart.
    if (d.setObject) {
      d.setObject(o);
      continue;
    }
    bool ok = false;
    if (!d.typeName.empty()) {
      Component* c = o->componentByType(d.typeName);
      ok = c && d.setComponent(c);
    } else {
      // With no type named, components are offered in order; the setter returns false for the
      // wrong C++ type, and the first one accepted ends the search.
      for (auto& c : o->components())
        if ((ok = d.setComponent(c.get()))) break;
    }
    if (!ok)
      throw ContentError(d.where + ": object '" + d.path + "' has no component " +
                         (d.typeName.empty() ? d.wanted : d.typeName));
  }
}

}  // namespace engine
