#include "app/Script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace app {

using nlohmann::json;

static const char* kActions[] = {"click", "tap", "press", "hold", "axis", "teleport", "call", "screenshot", "quit"};

[[noreturn]] static void bad(const std::string& file, const std::string& place, const std::string& what) {
  throw std::runtime_error(file + " " + place + ": " + what);
}

static ScriptStep readStep(const std::string& file, const json& j, size_t i) {
  std::string place = "/steps/" + std::to_string(i);
  if (!j.is_object()) bad(file, place, "wants an object with \"at\" and one action");
  if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0)
    bad(file, place + "/at", "wants a number of seconds >= 0");
  ScriptStep s;
  s.at = j["at"].get<double>();
  s.body = j;
  for (const char* a : kActions)
    if (j.contains(a)) {
      if (!s.action.empty()) bad(file, place, "has two actions, '" + s.action + "' and '" + a + "'");
      s.action = a;
    }
  if (s.action.empty()) bad(file, place, "wants one action: click, tap, press, hold, axis, teleport, call, screenshot or quit");
  const json& v = j[s.action];
  auto want = [&](bool ok, const std::string& what) {
    if (!ok) bad(file, place + "/" + s.action, what);
  };
  if (s.action == "click" || s.action == "tap" || s.action == "press" || s.action == "hold" || s.action == "axis" ||
      s.action == "teleport" || s.action == "screenshot")
    want(v.is_string(), "wants a name");
  if (s.action == "hold" || s.action == "axis")
    want(j.contains("for") && j["for"].is_number() && j["for"].get<double>() >= 0, "wants \"for\": seconds");
  if (s.action == "axis") want(j.contains("value") && j["value"].is_number(), "wants \"value\": a number");
  if (s.action == "teleport")
    want(j.contains("to") && (j["to"].is_string() || (j["to"].is_array() && j["to"].size() == 3)),
         "wants \"to\": an object name or [x, y, z]");
  if (s.action == "call")
    want(v.is_object() && v.contains("object") && v.contains("component") && v.contains("operation"),
         "wants {\"object\", \"component\", \"operation\"}");
  return s;
}

Script loadScript(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  json doc;
  try {
    doc = json::parse(ss.str());
  } catch (const json::parse_error& e) {
    throw std::runtime_error(file + ": malformed JSON at byte " + std::to_string(e.byte));
  }
  if (!doc.is_object()) bad(file, "/", "wants {\"prefs\", \"scene\", \"steps\"}");
  Script s;
  if (doc.contains("prefs")) {
    if (!doc["prefs"].is_object()) bad(file, "/prefs", "wants an object of key: integer or string");
    for (auto& [k, v] : doc["prefs"].items()) {
      if (!v.is_number_integer() && !v.is_string()) bad(file, "/prefs/" + k, "wants an integer or a string");
      s.prefs.emplace_back(k, v);
    }
  }
  if (doc.contains("scene")) {
    if (!doc["scene"].is_number_integer() || doc["scene"].get<int>() < 0) bad(file, "/scene", "wants a build index");
    s.scene = doc["scene"].get<int>();
  }
  if (doc.contains("steps")) {
    if (!doc["steps"].is_array()) bad(file, "/steps", "wants a list of steps");
    for (size_t i = 0; i < doc["steps"].size(); ++i) s.steps.push_back(readStep(file, doc["steps"][i], i));
  }
  return s;
}

void ScriptPlayer::writePrefs(engine::Store& store) const {
  for (auto& [k, v] : script_.prefs) {
    if (v.is_string()) store.setString(k, v.get<std::string>());
    else store.setInt(k, v.get<int>());
  }
}

void ScriptPlayer::traced(engine::Scene& scene, size_t index, bool ran, const std::string& why) {
  if (ran) scene.trace().emit("script", {{"step", index}, {"status", "ran"}, {"why", nullptr}});
  else scene.trace().emit("script", {{"step", index}, {"status", "ignored"}, {"why", why}});
}

void ScriptPlayer::apply(engine::Scene& scene, double rt) {
  constexpr double eps = 1e-9;
  // The fingers of last frame's taps lift now.
  for (const Lift& l : lifts_) scene.service<engine::Ui>().queuePointer(l.pointer, l.at, false);
  lifts_.clear();
  for (auto it = releases_.begin(); it != releases_.end();) {
    if (it->at > rt + eps) {
      ++it;
      continue;
    }
    if (it->axis) scene.input().setAxis(it->name, 0, kSource);
    else scene.input().setButton(it->name, false, kSource);
    it = releases_.erase(it);
  }
  while (next_ < script_.steps.size() && script_.steps[next_].at <= rt + eps) {
    run(scene, next_, script_.steps[next_], rt);
    ++next_;
  }
}

void ScriptPlayer::run(engine::Scene& scene, size_t index, const ScriptStep& s, double rt) {
  const json& v = s.body[s.action];
  if (s.action == "click") {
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
    if (s.body.contains("yaw") && s.body["yaw"].is_number())
      o->transform().setRotation(engine::angleAxis(s.body["yaw"].get<float>(), engine::kUp));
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
  lifts_.push_back({pointer, at});
  traced(scene, index, true, "");
}

}  // namespace app
