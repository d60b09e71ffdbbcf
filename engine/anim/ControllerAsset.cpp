/*
 * Builds controllers from JSON or from code and checks that their parts refer to each other
 * correctly. Names in the file become indices into the asset's lists, so parameters and triggers
 * are read first, then states, then the transitions that refer to them. The add methods hold the
 * rules shared by both ways of building, and the readers add the place in the file to their
 * complaints. Loading goes through Content for the controller and its clips alike.
 */
#include "engine/anim/ControllerAsset.h"

#include "engine/anim/JsonCursor.h"
#include "engine/content/Content.h"
#include "engine/core/ContentError.h"

namespace engine {
namespace {

using Test = ControllerAsset::Test;

// Runs a building step and reports its complaint at the place in the file.
template <class F> void at(const JsonCursor& place, F&& step) {
  try {
    // The add methods know nothing of the file, so their message is raised again at the value that
    // caused it.
    step();
  } catch (const ContentError& e) {
    place.fail(e.what());
  }
}

void readIntegers(const JsonCursor& c, ControllerAsset& asset) {
  // items() also walks arrays, with indices as keys, so the kind is checked first.
  if (!c.value().is_object()) c.fail("wants an object of parameter names and default values");
  for (auto& item : c.value().items()) {
    JsonCursor v = c[item.key()];
    int value = v.integer();
    at(v, [&] { asset.addInteger(item.key(), value); });
  }
}

void readTriggers(const JsonCursor& c, ControllerAsset& asset) {
  for (size_t i = 0; i < c.arraySize(); ++i) {
    std::string name = c.at(i).string();
    at(c.at(i), [&] { asset.addTrigger(name); });
  }
}

std::shared_ptr<const Clip> readClip(const JsonCursor& c, const ControllerAsset::ClipSource& clips) {
  std::string path = c.string();
  try {
    return clips(path);
  } catch (const ContentError& e) {
    // The error points at the controller's line that names the clip and carries the clip's own
    // reason along.
    c.fail(std::string("cannot load the clip: ") + e.what());
  }
}

void readState(const JsonCursor& c, ControllerAsset& asset, const ControllerAsset::ClipSource& clips) {
  c.expectObject({"name", "clip", "loop", "speed"});
  ControllerAsset::State s;
  s.name = c["name"].string();
  if (c.has("clip")) {
    s.clipPath = c["clip"].string();
    s.clip = readClip(c["clip"], clips);
  }
  if (c.has("loop")) s.loop = c["loop"].boolean();
  if (c.has("speed")) s.speed = c["speed"].number();
  // Only a speed given in the file can be negative, as the default is 1. Zero is allowed: the
  // state's time then stands still.
  if (s.speed < 0) c["speed"].fail("speed is negative");
  at(c["name"], [&] { asset.addState(std::move(s)); });
}

int readStateName(const JsonCursor& c, const ControllerAsset& asset, bool anyAllowed) {
  std::string name = c.string();
  // "Any" is accepted only as a source. As a target it is looked up like other names and fails,
  // since addState refuses a state called that.
  if (anyAllowed && name == "Any") return ControllerAsset::kAnyState;
  int i = asset.findState(name);
  if (i < 0) c.fail("no state named '" + name + "'");
  return i;
}

ControllerAsset::Condition readTriggerCondition(const JsonCursor& c, const ControllerAsset& asset) {
  // The trigger must be the object's only key, so {"trigger": "Attack", "equals": 1} is refused.
  if (c.value().size() != 1) c.fail("a trigger condition takes no comparison");
  std::string name = c["trigger"].string();
  int i = asset.findTrigger(name);
  if (i < 0) c["trigger"].fail("no trigger named '" + name + "'");
  return {Test::Trigger, i, 0};
}

ControllerAsset::Condition readCondition(const JsonCursor& c, const ControllerAsset& asset) {
  c.expectObject({"param", "trigger", "equals", "notEqual", "greater", "less"});
  if (c.has("trigger")) return readTriggerCondition(c, asset);
  std::string name = c["param"].string();
  int index = asset.findInteger(name);
  if (index < 0) c["param"].fail("no integer parameter named '" + name + "'");
  static const std::pair<const char*, Test> tests[] = {
      {"equals", Test::Equals}, {"notEqual", Test::NotEqual}, {"greater", Test::Greater}, {"less", Test::Less}};
  // Two keys are the parameter and one comparison; {"param": "AnimState", "greater": 1, "less": 4}
  // has three and fails. A range takes two conditions, which must both hold.
  if (c.value().size() != 2) c.fail("wants exactly one of equals, notEqual, greater or less");
  for (auto& [key, test] : tests)
    if (c.has(key)) return {test, index, c[key].integer()};
  c.fail("wants exactly one of equals, notEqual, greater or less");
}

void readTransition(const JsonCursor& c, ControllerAsset& asset) {
  c.expectObject({"from", "to", "conditions", "exitTime"});
  ControllerAsset::Transition t;
  t.from = readStateName(c["from"], asset, true);
  t.to = readStateName(c["to"], asset, false);
  if (c.has("conditions")) {
    JsonCursor conds = c["conditions"];
    for (size_t i = 0; i < conds.arraySize(); ++i) t.conditions.push_back(readCondition(conds.at(i), asset));
  }
  if (c.has("exitTime")) t.exitTime = c["exitTime"].number();
  // The exit time counts passes of the state, so it may be above 1: 2.5 waits for two and a half
  // passes.
  if (t.exitTime && *t.exitTime < 0) c["exitTime"].fail("exit time is negative");
  // With neither, nothing would hold the transition back and it could be taken on the first
  // advance.
  if (t.conditions.empty() && !t.exitTime) c.fail("a transition needs a condition or an exitTime");
  // The indices were resolved by name just above, so the range checks in addTransition matter
  // mainly to controllers built in code.
  asset.addTransition(std::move(t));
}

template <class List, class Name> int indexOf(const List& list, const std::string& name, Name nameOf) {
  // The position found serves as the item's handle in transitions and in ControllerState, so these
  // lists may grow at the end but must not be reordered.
  for (size_t i = 0; i < list.size(); ++i)
    if (nameOf(list[i]) == name) return static_cast<int>(i);
  return -1;
}

template <class F> void forEach(const JsonCursor& root, const char* key, F&& read) {
  // A missing list reads as an empty one.
  if (!root.has(key)) return;
  JsonCursor list = root[key];
  for (size_t i = 0; i < list.arraySize(); ++i) read(list.at(i));
}

}  // namespace

ControllerAsset ControllerAsset::fromJson(const nlohmann::json& doc, const std::string& file, const ClipSource& clips) {
  JsonCursor root(doc, file);
  root.expectObject({"parameters", "triggers", "states", "transitions"});
  ControllerAsset asset(file);
  if (root.has("parameters")) readIntegers(root["parameters"], asset);
  if (root.has("triggers")) readTriggers(root["triggers"], asset);
  // forEach would let a missing or empty list pass, so the need for a state is checked here.
  if (root["states"].arraySize() == 0) root["states"].fail("a controller needs at least one state");
  forEach(root, "states", [&](const JsonCursor& c) { readState(c, asset, clips); });
  forEach(root, "transitions", [&](const JsonCursor& c) { readTransition(c, asset); });
  return asset;
}

std::shared_ptr<const ControllerAsset> ControllerAsset::load(Content& content, const std::string& path) {
  // Clips are fetched while the controller's own loader runs, so Content::asset is entered for a
  // clip path before the outer call has finished.
  auto clips = [&](const std::string& clipPath) { return Clip::load(content, clipPath); };
  return content.asset<ControllerAsset>(path, [&](const std::filesystem::path&) {
    return std::make_shared<ControllerAsset>(fromJson(content.readJson(path), path, clips));
  });
}

ControllerAsset::ControllerAsset(std::string name) : name_(std::move(name)) {}

float ControllerAsset::State::length() const {
  // The result stays above zero because ControllerState::normalizedTime divides by it.
  float l = clip ? clip->length() : 0.0f;
  return l > 0 ? l : 1.0f;
}

void ControllerAsset::addInteger(const std::string& name, int defaultValue) {
  // Integers and triggers share one set of names: "Attack" cannot be both, whichever is added
  // first.
  if (findInteger(name) >= 0 || findTrigger(name) >= 0)
    throw ContentError("a parameter named '" + name + "' already exists");
  integers_.push_back({name, defaultValue});
}

void ControllerAsset::addTrigger(const std::string& name) {
  if (findInteger(name) >= 0 || findTrigger(name) >= 0)
    throw ContentError("a parameter named '" + name + "' already exists");
  triggers_.push_back(name);
}

void ControllerAsset::addState(State state) {
  // A state with this name could not be told from kAnyState when a transition's source is read.
  if (state.name == "Any") throw ContentError("'Any' is kept for transitions from any state");
  if (findState(state.name) >= 0) throw ContentError("a state named '" + state.name + "' already exists");
  states_.push_back(std::move(state));
}

void ControllerAsset::addTransition(Transition t) {
  auto isState = [&](int i) { return i >= 0 && i < static_cast<int>(states_.size()); };
  // kAnyState is valid as a source only; the target must be a real state, so states have to be
  // added before their transitions.
  if (!(t.from == kAnyState || isState(t.from)) || !isState(t.to))
    throw ContentError("transition between states that do not exist");
  for (const Condition& c : t.conditions) {
    // The test decides which list the index points into. ControllerState uses these indices
    // without checking them again.
    int count = static_cast<int>(c.test == Test::Trigger ? triggers_.size() : integers_.size());
    if (c.index < 0 || c.index >= count) throw ContentError("condition on a parameter that does not exist");
  }
  // The order of adding is the order of priority: ControllerState takes the first transition that
  // is open.
  transitions_.push_back(std::move(t));
}

int ControllerAsset::findState(const std::string& name) const {
  return indexOf(states_, name, [](const State& s) -> const std::string& { return s.name; });
}

int ControllerAsset::findInteger(const std::string& name) const {
  return indexOf(integers_, name, [](const Integer& p) -> const std::string& { return p.name; });
}

int ControllerAsset::findTrigger(const std::string& name) const {
  return indexOf(triggers_, name, [](const std::string& t) -> const std::string& { return t; });
}

}  // namespace engine
