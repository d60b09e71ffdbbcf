// Loading scenes: at the end of the frame, objects that survive loads, and
// the clocks across a load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "engine/Run.h"

using namespace engine;
using coretest::journal;
using coretest::Probe;

namespace {

// Keeps its object for the whole run, as a music player would.
class Keeper : public Component {
 public:
  // Marking happens on waking, so the object is already kept when the load that made it returns.
  // The object must be a root, since keepAcrossLoads throws for a child.
  void awake() override { scene().keepAcrossLoads(object()); }
};

struct SceneLoad : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/core/data", ""};
  Scene& scene = *w.scene;

  void SetUp() override {
    Probe::registerType(w.types);
    w.types.add<Keeper>("Keeper");
    w.log.setEcho(false);
    w.trace.captureLines(true);
    // The journal is one global shared by all tests in the process, so entries of an earlier test
    // would otherwise satisfy ran().
    journal.clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
  }
  // Matches a whole "Label.callback" entry and says nothing about order or how often it ran.
  bool ran(const std::string& entry) const { return std::find(journal.begin(), journal.end(), entry) != journal.end(); }
};

TEST_F(SceneLoad, LoadRequestedDuringAFrameHappensAtItsEnd) {
  scene.loadNow(0);
  frames(1);
  scene.requestLoad(2);
  // Running and ending the frame separately lets the test look in between, where the load is
  // pending and the old scene is still in place.
  scene.runFrame(1.0f / 60);
  EXPECT_TRUE(scene.loadPending());
  EXPECT_NE(scene.find("A"), nullptr);
  EXPECT_EQ(scene.sceneIndex(), 0);
  journal.clear();
  scene.endFrame();
  EXPECT_FALSE(scene.loadPending());
  EXPECT_EQ(scene.find("A"), nullptr);
  EXPECT_NE(scene.find("Level2"), nullptr);
  EXPECT_EQ(scene.sceneIndex(), 2);
  EXPECT_EQ(scene.sceneName(), "second");
  EXPECT_TRUE(ran("A1.onDestroy"));
  // The new scene has been woken and enabled by the end of the load, but no start has run yet.
  EXPECT_EQ(journal.back(), "Level2.onEnable");
  auto loads = w.trace.lines("scene");
  // One line for loadNow(0) and one for the requested load.
  ASSERT_EQ(loads.size(), 2u);
  auto last = nlohmann::json::parse(loads.back());
  EXPECT_EQ(last["index"], 2);
  EXPECT_EQ(last["name"], "second");
}

TEST_F(SceneLoad, SurvivorMadeInAwakeOutlivesLoadsAndTheNextRootStillWakes) {
  scene.loadNow(1);
  EXPECT_TRUE(ran("Player.awake"));
  ASSERT_EQ(scene.persistentRoots().size(), 1u);
  EXPECT_EQ(scene.persistentRoots()[0]->name(), "Music");
  frames(1);
  EXPECT_TRUE(ran("Player.start") && ran("Music.start"));
  // Cleared so that the checks below see only what the second load causes.
  journal.clear();

  scene.loadNow(2);
  EXPECT_TRUE(ran("Player.onDestroy"));
  EXPECT_FALSE(ran("Music.onDisable") || ran("Music.onDestroy") || ran("Music.awake"));
  EXPECT_EQ(scene.find("Player"), nullptr);
  Object* music = scene.find("Music");
  ASSERT_NE(music, nullptr);
  journal.clear();
  frames(1);
  EXPECT_TRUE(ran("Music.update"));
  // Music started in the frame before the load, and surviving must not start it again.
  EXPECT_FALSE(ran("Music.start"));
}

TEST_F(SceneLoad, OnlyARootCanSurviveLoads) {
  Object& parent = scene.createObject("Parent");
  Object& kid = scene.createObject("Kid", &parent);
  EXPECT_THROW(scene.keepAcrossLoads(kid), ContentError);
}

// Takes on a new survivor in the middle of a frame and asks for a load in
// the same frame.
class Recruiter : public Component {
 public:
  bool done = false;
  void update() override {
    // Recruits once, however many frames the component lives.
    if (done) return;
    done = true;
    Object& o = scene().createObject("Recruit");
    scene().keepAcrossLoads(o);
    // Added during update, so this Probe wakes in the very frame that ends with the load.
    o.addComponent<Probe>();
    scene().requestLoad(2);
  }
};

TEST_F(SceneLoad, SurvivorWokenInTheLoadingFrameStillStarts) {
  scene.loadNow(0);
  scene.createObject("Boss").addComponent<Recruiter>();
  frames(1);
  EXPECT_EQ(scene.sceneIndex(), 2);
  // Dropping the loading frame's entries means the start found below must have run in the new
  // scene's first frame.
  journal.clear();
  frames(1);
  EXPECT_TRUE(ran("Recruit.start"));
  EXPECT_TRUE(ran("Recruit.update"));
}

TEST_F(SceneLoad, GameTimeRunsOnAndSceneTimeRestarts) {
  scene.loadNow(0);
  frames(30);
  EXPECT_NEAR(scene.clock().time(), 0.5, 1e-5);
  scene.requestLoad(2);
  frames(1);
  // The loading frame still counts as game time: 30 frames and this one make 31/60 s, while scene
  // time is back at 0 when it ends.
  EXPECT_NEAR(scene.clock().time(), 0.5 + 1.0 / 60, 1e-5);
  EXPECT_EQ(scene.clock().sceneTime(), 0.0);
  frames(30);
  EXPECT_NEAR(scene.clock().sceneTime(), 0.5, 1e-5);
  // 30 + 1 + 30 frames make 61/60 s of game time, against 30/60 s in the new scene.
  EXPECT_NEAR(scene.clock().time(), 1.0 + 1.0 / 60, 1e-5);
  // The trace stamps scene time: the load line reads 0.
  auto load = nlohmann::json::parse(w.trace.lines("scene").back());
  EXPECT_EQ(load["t"], 0);
  // The frame count is not reset by the load: 30 frames, then the one that loaded.
  EXPECT_EQ(load["f"], 31);
}

}  // namespace
