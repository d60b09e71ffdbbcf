#pragma once
// The gameplay scene of the tests: a floor from the scene file, and in code
// the controller with a teacher, four level roots with short routes, the
// carried props, the panels and controls, and a door and item spots.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "adnet/Networks.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Material.h"
#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/GPController.h"
#include "game/teacher/Level1.h"
#include "game/GameWorld.h"

namespace gameplay_test {

constexpr float kFrame = 0.02f;
constexpr int kMenu = 0, kLevelSelect = 1, kGameplay = 2;

class GameplayTest : public ::testing::Test {
 protected:
  explicit GameplayTest(const std::string& dataDir = "") : w(PH_TEST_DATA "/game/gameplay/data", dataDir) {
    testworld::prepareGame(w);
    net = &adnet::installAdNetworks(*w.scene, adnet::AdConfig(true));
  }

  // Every step of the fixture's scripts finds the content it needs.
  void TearDown() override {
    for (auto& e : w.log.errors()) ADD_FAILURE() << "content error: " << e;
  }

  engine::Scene& scene() { return *w.scene; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene().frame(kFrame);
  }
  // Scaled seconds while the clock runs; whole frames, rounded.
  void run(double seconds) { w.run(seconds, kFrame); }
  engine::Object& obj(std::string_view name) { return *scene().findPath(name); }
  bool active(std::string_view name) { return obj(name).activeSelf(); }

  // The ad service of the menu scene, carried into the gameplay scene: its
  // interstitial finds no ad, so every request for one is a new load.
  game::AdsManager& addAdService() {
    engine::Object& o = scene().createObject("AdService");
    auto& ads = o.addComponent<game::AdsManager>();
    adnet::AdConfig c = net->config();
    c.set("admob", "interstitial", {0, 0.5f, 2.0f});
    c.set("ludex", "default", {1, 0.5f, 2.0f});
    net->setConfig(c);
    ads.initAdmobInterstitial("interstitial-unit");
    ads.InitLudexadd("ludex-game");
    return ads;
  }

  // Loads the gameplay scene with `level` stored and builds its content;
  // the controller has not yet had its first frame.
  game::GPController& enter(int level) {
    w.store.setInt("CurrentLevel", level);
    scene().loadNow(kGameplay);
    return build();
  }

  game::GPController& build() {
    engine::Object& c = scene().createObject("Controller");
    c.setActive(false);
    auto& gp = c.addComponent<game::GPController>();
    gp.player = &makeObject("Player", true, {0, 0, -8});
    gp.player->setTag("Player");
    gp.playerCaught = &makeObject("PlayerCaught", false);
    for (auto [field, name] : props()) gp.*field = &makeObject(name, false);
    gp.dress = &makeObject("Dress", true, {5, 3, 5});
    gp.dress->addComponent<engine::MeshRenderer>();
    makeObject("Tv", true).addComponent<engine::MeshRenderer>().material = {"materials/tv.json"};
    makeObject("Skin", true, {}, gp.teacher.get()).addComponent<engine::MeshRenderer>().material = {
        "materials/teacher.json"};
    gp.teacher = &makeTeacher();
    gp.taskBt = &makeObject("TaskBt", false);
    gp.taskLabel = &makeObject("Label", true, {}, gp.taskBt.get()).addComponent<engine::Text>();
    gp.pausePanel = &makeObject("PausePanel", false);
    gp.failPanel = &makeObject("FailPanel", false);
    gp.completePanel = &makeObject("CompletePanel", false);
    gp.failReason = &makeObject("FailReason", true, {}, gp.failPanel.get()).addComponent<engine::Text>();
    gp.caughtReason = "CAUGHT!";
    gp.timeUpReason = "TIME'S UP!";
    gp.tooLateReason = "TOO LATE!";
    gp.failTriggerReason = "OUT!";
    gp.coinsEarned = &makeObject("CoinsEarned", true, {}, gp.completePanel.get()).addComponent<engine::Text>();
    gp.coinsTotal = &makeObject("CoinsTotal", true, {}, gp.completePanel.get()).addComponent<engine::Text>();
    gp.controlles = {&makeObject("Joystick", true), &makeObject("FireBt", true)};
    for (int l = 1; l <= 4; ++l) gp.levels.push_back(&makeLevel(l, gp.teacher->get<engine::NavMeshAgent>()));
    gp.objectiveText = &makeObject("Objective", true).addComponent<engine::Text>();
    gp.tvMat = {"materials/tv.json"};
    gp.teacherMat = {"materials/teacher.json"};
    gp.tvShow = {"textures/tv-show.png"};
    gp.tvBroke = {"textures/tv-broke.png"};
    gp.teacherBath = {"textures/teacher-bath.png"};
    gp.teacherRegular = {"textures/teacher.png"};
    gp.gameStart = true;
    makeSound("DoorSound");
    makeSound("BreakSound");
    c.setActive(true);
    return gp;
  }

  engine::Object& makeObject(const std::string& name, bool on, engine::Vec3 at = {0, 0, 0},
                             engine::Object* parent = nullptr) {
    engine::Object& o = scene().createObject(name, parent);
    o.transform().setPosition(at);
    o.setActive(on);
    return o;
  }

  engine::Object& teacher() { return obj("Teacher"); }
  engine::NavMeshAgent& agent() { return teacher().get<engine::NavMeshAgent>(); }
  bool view(std::string_view name) { return teacher().child(name).activeSelf(); }
  // The texture that this scene's renderers of `material` show.
  std::string texture(const char* material) {
    std::string shown = "(no renderer of " + std::string(material) + ")";
    scene().forEachObject([&](engine::Object& o) {
      if (auto* r = o.getComponent<engine::MeshRenderer>(); r && r->material.path == material)
        shown = r->sharedMaterial().mainTexture.path;
    });
    return shown;
  }
  // The texture of the content's shared material, as its file says.
  std::string sharedTexture(const char* material) {
    return engine::Material::load(w.content, material)->mainTexture.path;
  }
  int played(std::string_view sound) { return events("audio", "obj", sound, "op", "play"); }
  int activations(std::string_view name) { return events("active", "obj", name, "on", true); }
  int animStates(std::string_view state) { return events("anim", "obj", "Teacher", "state", state); }
  // The place of the first trace line of `ev` whose `key` is `value`;
  // -1 when there is none.
  long traceIndex(std::string_view ev, std::string_view key, const nlohmann::json& value) {
    const auto& lines = w.trace.lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      auto j = nlohmann::json::parse(lines[i]);
      if (j["ev"] == ev && j[std::string(key)] == value) return static_cast<long>(i);
    }
    return -1;
  }

  engine::Run w;
  adnet::Networks* net = nullptr;

 private:
  using PropField = engine::Ref<engine::Object> game::GPController::*;
  static std::vector<std::pair<PropField, const char*>> props() {
    using G = game::GPController;
    return {{&G::knife, "Knife"},
            {&G::needle, "Needle"},
            {&G::sofaNeedle, "SofaNeedle"},
            {&G::hammer, "Hammer"},
            {&G::shampoo, "Shampoo"},
            {&G::handBottle, "HandBottle"},
            {&G::scissor, "Scissor"},
            {&G::tabParticles, "TabParticles"},
            {&G::teacherHead, "TeacherHead"}};
  }

  int events(std::string_view ev, std::string_view k1, std::string_view v1, std::string_view k2,
             const nlohmann::json& v2) {
    int n = 0;
    for (auto& line : w.trace.lines(ev)) {
      auto j = nlohmann::json::parse(line);
      if (j[std::string(k1)] == v1 && j[std::string(k2)] == v2) ++n;
    }
    return n;
  }

  engine::Object& makeTeacher() {
    engine::Object& t = makeObject("Teacher", false, {0, 0, 8});
    t.setTag("Teacher");
    t.addComponent<engine::NavMeshAgent>().speed = 1;
    t.addComponent<engine::Animator>().controller = {"teacher.controller.json"};
    for (const char* v : {"CCTV", "MorningCam", "TvCam", "BathCam", "ScenaryCam", "FullCam", "FullCam2"})
      makeObject(v, std::string(v) == "CCTV", {0, 0, 0}, &t);
    return t;
  }

  // Level root "Level<l>": its teacher start, a route of two destinations
  // and the marker of where its item is used, under a use spot whose box
  // collider the shampoo pick-up switches on.
  engine::Object& makeLevel(int l, engine::NavMeshAgent& nm) {
    std::string name = "Level" + std::to_string(l);
    engine::Object& root = makeObject(name, false);
    engine::Object& start = makeObject("TeacherPos", true, {static_cast<float>(l), 0, 6}, &root);
    start.transform().setEulerAngles({0, 90.0f * l, 0});
    auto& level = root.addComponent<game::Level1>();
    level.destinations = {&makeObject("Dest0", true, {static_cast<float>(l), 0, -6}, &root),
                          &makeObject("Dest1", true, {-6, 0, -6}, &root)};
    engine::Object& spot = makeObject("UseArea", true, {0, 0, 0}, &root);
    spot.addComponent<engine::BoxCollider>().setEnabled(false);
    level.nextIndication = &makeObject("Marker", false, {0, 0, 0}, &spot);
    level.nm = &nm;
    return root;
  }

  void makeSound(const std::string& name) {
    engine::Object& o = makeObject(name, false);
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    o.setActive(true);
  }
};

}  // namespace gameplay_test
