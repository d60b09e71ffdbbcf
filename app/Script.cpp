/*
 * Turns a JSON script into checked steps and plays them against a scene by real time. Loading
 * checks the shape of each step and keeps its JSON as the body, which lets playing read the values
 * without checking them again. Whether a named object or component exists is known only while
 * playing, and a step that misses one is traced as ignored and does not stop the run. Settings
 * must be written before the first scene loads; after that the player is called once per frame,
 * before the scene runs, and lifts taps and ends holds before it starts new steps.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/content/JsonText.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace app {

using nlohmann::json;

// A step holds exactly one of these keys, with the action's argument as its value. A new name
// needs its checks in StepCheck and a branch in ScriptPlayer::run, which would otherwise trace the
// step as ran without doing anything.
static const char* kActions[] = {"click", "tap", "press", "hold", "axis", "teleport", "call", "screenshot", "quit"};

// Teleports stay this close to the origin, in metres: the house is 30 m
// across, and far beyond it physics loses its precision.
static constexpr double kWorldBound = 10000;

// Never returns, which the callers count on: the code after a failed check reads the value as a
// good one.
[[noreturn]] static void bad(const std::string& file, const std::string& place, const std::string& what) {
  throw std::runtime_error(file + " " + place + ": " + what);
}

static bool isFinite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// A value the game keeps as a float.
static bool isFloat(const json& v) { return engine::FieldCodec<float>::fits(v); }
static std::string wantsFloat(const json& v) {
  return "wants " + engine::FieldCodec<float>::inRange() + ", got " + engine::quoted(v);
}

// Checks one step at load, so that a run never stops midway on a step it
// could have refused before the first frame.
class StepCheck {
 public:
  // Steps count from 0 in messages: the third one is /steps/2.
  StepCheck(const std::string& file, const json& j, size_t i)
      : file_(file), j_(j), place_("/steps/" + std::to_string(i)) {}

  ScriptStep read() {
    if (!j_.is_object()) bad(file_, place_, "wants an object with \"at\" and one action");
    // Here and below, contains() comes before the lookup, because operator[] on a const json is
    // undefined for a missing key.
    if (!j_.contains("at") || !isFinite(j_["at"]) || j_["at"].get<double>() < 0)
      bad(file_, place_ + "/at", "wants a number of seconds >= 0");
    ScriptStep s;
    s.at = j_["at"].get<double>();
    s.action = findAction();
    checkAction(s.action);
    // A copy of the whole step, since the parsed document is gone once loadScript returns.
    s.body = j_;
    return s;
  }

 private:
  // Goes through the whole list even after a match, so that a step with both click and quit is
  // refused instead of one of them being picked.
  std::string findAction() const {
    std::string action;
    for (const char* a : kActions)
      if (j_.contains(a)) {
        if (!action.empty()) bad(file_, place_, "has two actions, '" + action + "' and '" + a + "'");
        action = a;
      }
    if (action.empty())
      bad(file_, place_, "wants one action: click, tap, press, hold, axis, teleport, call, screenshot or quit");
    return action;
  }

  // The value of call is an object and that of quit is true, so both are settled before the test
  // for a name that the other actions share. Each path ends in onlyKeys, with the extra settings
  // that action takes.
  void checkAction(const std::string& action) const {
    const json& v = j_[action];
    if (action == "call") return checkCall(v);
    if (action == "quit") {
      want(action, v.is_boolean() && v.get<bool>(), "wants true");
      return onlyKeys({});
    }
    want(action, v.is_string() && !v.get<std::string>().empty(), "wants a name");
    if (action == "hold" || action == "axis") wantSeconds("for");
    if (action == "axis") {
      // Two checks in this order: the arguments of the second read the value even when it is fine,
      // so the key must be known to exist by then. The second matters for a number such as 1e39,
      // finite as a double but beyond the largest float.
      want("value", j_.contains("value") && isFinite(j_["value"]), "wants a finite number");
      want("value", isFloat(j_["value"]), wantsFloat(j_["value"]));
    }
    if (action == "teleport") checkTeleport();
    if (action == "hold") return onlyKeys({"for"});
    if (action == "axis") return onlyKeys({"value", "for"});
    if (action == "teleport") return onlyKeys({"to", "yaw"});
    onlyKeys({});
  }

  void checkCall(const json& v) const {
    // Three members, and below all three names present, leave no room for an unknown one.
    want("call", v.is_object() && v.size() == 3, "wants {\"object\", \"component\", \"operation\"}");
    for (const char* k : {"object", "component", "operation"})
      want(std::string("call/") + k, v.contains(k) && v[k].is_string(), "wants a name");
    onlyKeys({});
  }

  void checkTeleport() const {
    if (j_.contains("yaw")) {
      want("yaw", isFinite(j_["yaw"]), "wants a finite number of degrees");
      want("yaw", isFloat(j_["yaw"]), wantsFloat(j_["yaw"]));
    }
    want("to", j_.contains("to"), "wants an object name or [x, y, z]");
    const json& to = j_["to"];
    // The name is looked up when the step runs, as the object may not exist before then.
    if (to.is_string()) return;
    want("to", to.is_array() && to.size() == 3, "wants an object name or [x, y, z]");
    for (size_t k = 0; k < 3; ++k)
      want("to/" + std::to_string(k), isFinite(to[k]) && std::abs(to[k].get<double>()) <= kWorldBound,
           "wants a number of metres from -10000 to 10000");
  }

  void wantSeconds(const char* key) const {
    want(key, j_.contains(key) && isFinite(j_[key]) && j_[key].get<double>() >= 0, "wants seconds >= 0");
  }

  // Every key besides "at" and the action must be one the action takes.
  void onlyKeys(std::initializer_list<const char*> extra) const {
    for (const auto& item : j_.items()) {
      const std::string& key = item.key();
      // Any action name may pass here, because findAction has already refused a second one.
      if (key == "at" || std::find(std::begin(kActions), std::end(kActions), key) != std::end(kActions)) continue;
      if (std::find_if(extra.begin(), extra.end(), [&](const char* e) { return key == e; }) == extra.end())
        bad(file_, place_ + "/" + engine::cut(key), "is not a setting of this action");
    }
  }

  void want(const std::string& key, bool ok, const std::string& what) const {
    if (!ok) bad(file_, place_ + "/" + key, what);
  }

  // References, so the file name and the step's JSON must outlive the checker; loadScript uses it
  // within a single expression.
  const std::string& file_;
  const json& j_;
  std::string place_;
};

// Lets through just the two kinds that writePrefs can store, which is why that one takes whatever
// is not a string as an int.
static void readPrefs(const std::string& file, const json& prefs, Script& s) {
  if (!prefs.is_object()) bad(file, "/prefs", "wants an object of key: integer or string");
  for (auto& [k, v] : prefs.items()) {
    if (!engine::isIntIn(v) && !v.is_string())
      bad(file, "/prefs/" + engine::cut(k), "wants a 32-bit integer or a string, got " + engine::quoted(v));
    s.prefs.emplace_back(k, v);
  }
}

// Each of the three members may be left out; an empty object gives a script with nothing to do.
// Equal step times are fine: 1, 1, 2 loads, while 1, 0.5 is refused at the second step.
Script loadScript(const std::string& file) {
  json doc;
  try {
    doc = engine::parseJson(engine::readJsonFile(file, file), file);
  } catch (const engine::JsonError& e) {
    throw std::runtime_error(e.what());
  }
  if (!doc.is_object()) bad(file, "/", "wants {\"prefs\", \"scene\", \"steps\"}");
  Script s;
  if (doc.contains("prefs")) readPrefs(file, doc["prefs"], s);
  if (doc.contains("scene")) {
    if (!engine::isIntIn(doc["scene"], 0))
      bad(file, "/scene", "wants a build index, got " + engine::quoted(doc["scene"]));
    s.scene = doc["scene"].get<int>();
  }
  if (doc.contains("steps")) {
    if (!doc["steps"].is_array()) bad(file, "/steps", "wants a list of steps");
    for (size_t i = 0; i < doc["steps"].size(); ++i) {
      s.steps.push_back(StepCheck(file, doc["steps"][i], i).read());
      // Steps run in the order of the file: one out of time order would
      // run late, at its predecessor's time.
      if (i > 0 && s.steps[i].at < s.steps[i - 1].at)
        bad(file, "/steps/" + std::to_string(i) + "/at",
            "wants a time no earlier than the step before (" + engine::quoted(doc["steps"][i - 1]["at"]) + "), got " +
                engine::quoted(doc["steps"][i]["at"]));
    }
  }
  return s;
}

void ScriptPlayer::writePrefs(engine::Store& store) const {
  for (auto& [k, v] : script_.prefs) {
    if (v.is_string()) store.setString(k, v.get<std::string>());
    else store.setInt(k, v.get<int>());
  }
}

// Both outcomes carry the same keys, with a null reason for a step that ran.
void ScriptPlayer::traced(engine::Scene& scene, size_t index, bool ran, const std::string& why) {
  if (ran) scene.trace().emit("script", {{"step", index}, {"status", "ran"}, {"why", nullptr}});
  else scene.trace().emit("script", {{"step", index}, {"status", "ignored"}, {"why", why}});
}

void ScriptPlayer::apply(engine::Scene& scene, double rt) {
  // Allows for rounding in the frame time: a step at 0.5 s still runs in a frame at 0.4999999995
  // s.
  constexpr double eps = 1e-9;
  // The fingers of last frame's taps lift now.
  for (const Lift& l : lifts_) scene.service<engine::Ui>().queuePointer(l.pointer, l.at, false);
  lifts_.clear();
  // Releases come before new steps. With a hold from 1 s for 1 s and another of the same button at
  // 2 s, the old one lets go first and the new one stays down; the other way round the release
  // would end both.
  for (auto it = releases_.begin(); it != releases_.end();) {
    if (it->at > rt + eps) {
      ++it;
      continue;
    }
    if (it->axis) scene.input().setAxis(it->name, 0, kSource);
    else scene.input().setButton(it->name, false, kSource);
    it = releases_.erase(it);
  }
  // Several steps may fall due in one frame; they all run now, in file order.
  while (next_ < script_.steps.size() && script_.steps[next_].at <= rt + eps) {
    run(scene, next_, script_.steps[next_], rt);
    ++next_;
  }
}

void ScriptPlayer::run(engine::Scene& scene, size_t index, const ScriptStep& s, double rt) {
  const json& v = s.body[s.action];
  if (s.action == "click") {
    // Traced from the callback, as only the click's result tells whether it ran and why not. The
    // callback keeps the player and the scene by reference, so both must outlive the queued click.
    scene.service<engine::Ui>().queueClick(v.get<std::string>(), [this, &scene, index](const engine::ClickResult& r) {
      traced(scene, index, r.ran, r.why);
    });
    return;
  }
  if (s.action == "tap") return tap(scene, index, v.get<std::string>());
  if (s.action == "press") {
    scene.input().press(v.get<std::string>());
  } else if (s.action == "hold") {
    scene.input().setButton(v.get<std::string>(), true, kSource);
    // Counted from the frame's time, not the step's: a step at 1 s for 0.5 s that runs at 1.01 s
    // ends at 1.51 s. Even a hold of 0 s lasts until the next call of apply, since this call's
    // releases are already done.
    releases_.push_back({rt + s.body["for"].get<double>(), v.get<std::string>(), false});
  } else if (s.action == "axis") {
    scene.input().setAxis(v.get<std::string>(), s.body["value"].get<float>(), kSource);
    releases_.push_back({rt + s.body["for"].get<double>(), v.get<std::string>(), true});
  } else if (s.action == "teleport") {
    engine::Object* o = scene.find(v.get<std::string>());
    if (!o) return traced(scene, index, false, "no active object named " + v.get<std::string>());
    const json& to = s.body["to"];
    engine::Vec3 p;
    if (to.is_string()) {
      engine::Object* target = scene.find(to.get<std::string>());
      if (!target) return traced(scene, index, false, "no active object named " + to.get<std::string>());
      p = target->transform().position();
    } else {
      p = {to[0].get<float>(), to[1].get<float>(), to[2].get<float>()};
    }
    o->transform().setPosition(p);
    // Replaces the whole rotation with a turn about the up axis; without yaw the object keeps the
    // one it has.
    if (s.body.contains("yaw")) o->transform().setRotation(engine::angleAxis(s.body["yaw"].get<float>(), engine::kUp));
    // Comes last, so that the components see the new position and rotation.
    for (auto& c : o->components()) scene.guard(c.get(), "teleported", [&] { c->teleported(); });
  } else if (s.action == "call") {
    engine::Object* o = scene.find(v["object"].get<std::string>());
    if (!o) return traced(scene, index, false, "no active object named " + v["object"].get<std::string>());
    engine::Component* c = o->componentByType(v["component"].get<std::string>());
    if (!c) return traced(scene, index, false, "no component " + v["component"].get<std::string>());
    scene.callOperation(*c, v["operation"].get<std::string>());
  } else if (s.action == "screenshot") {
    if (!windowed_) return traced(scene, index, false, "no window in a headless run");
    screenshots_.push_back(v.get<std::string>());
  } else if (s.action == "quit") {
    // The loop in apply does not look at this, so other steps due in the same frame still run.
    scene.quit();
  }
  traced(scene, index, true, "");
}

// A finger down at the centre of the named control, lifted in the next
// frame: the UI's pointer path decides what it reaches, so a panel or an ad
// over the control takes it instead.
void ScriptPlayer::tap(engine::Scene& scene, size_t index, const std::string& name) {
  engine::Object* o = scene.find(name);
  if (!o) return traced(scene, index, false, "no active object named " + name);
  auto* rt = o->getComponent<engine::RectTransform>();
  if (!rt) return traced(scene, index, false, name + " is not an on-screen control");
  // Each step its own finger, so two taps in one frame do not cancel.
  int pointer = kTapPointer - static_cast<int>(index);
  engine::Vec2 at = rt->screenRect().center();
  scene.service<engine::Ui>().queuePointer(pointer, at, true);
  // The position is kept, so the finger lifts where it went down even if the control moves in
  // between.
  lifts_.push_back({pointer, at});
  // Says that the finger went down, not that the control got the tap.
  traced(scene, index, true, "");
}

}  // namespace app
