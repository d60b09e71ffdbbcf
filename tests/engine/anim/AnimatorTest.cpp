/*
 * Plays animation controllers and legacy clips on real scene objects and checks what they do to
 * the objects' transforms and active flags. The tests load a small scene or build an NPC in code,
 * step the scene in frames of 1/60 s, then read back poses, normalized time, logged errors and the
 * trace. The trace shows which states were entered and in what order, which a pose alone cannot
 * tell. Since the frame length is fixed, a frame count stands for a time: 30 frames are half a
 * second.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/Run.h"

using namespace engine;

namespace {

struct AnimWorld : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/anim/data", ""};
  // Bound to the scene that w owns, so w has to be declared before it.
  Scene& scene = *w.scene;

  // The component types are registered before a test loads a scene that names them, and the trace
  // lines are kept because entered() reads them back.
  void SetUp() override {
    registerAnimTypes(w.types);
    installAnimation(scene);
    w.log.setEcho(false);
    w.trace.captureLines(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
  }
  // "obj:state" of every `anim` event so far.
  std::vector<std::string> entered() const {
    std::vector<std::string> out;
    for (const std::string& line : w.trace.lines()) {
      auto j = nlohmann::json::parse(line);
      if (j["ev"] == "anim") out.push_back(j["obj"].get<std::string>() + ":" + j["state"].get<std::string>());
    }
    return out;
  }
  // The path has to exist, as the lookup's result is used without a check.
  float yaw(const char* path) { return toEuler(scene.findPath(path)->transform().localRotation()).y; }

  // An NPC model built in code: Npc/Body/{LegL, LegR, ArmR/Flash}.
  Animator& npc() {
    Object& o = scene.createObject("Npc");
    Object& body = scene.createObject("Body", &o);
    scene.createObject("LegL", &body);
    scene.createObject("LegR", &body);
    scene.createObject("Flash", &scene.createObject("ArmR", &body));
    // The controller path is filled in after the component is added, so it must be set before the
    // first frame or the first call that needs the controller.
    Animator& a = o.addComponent<Animator>();
    a.controller.path = "npc.controller.json";
    return a;
  }
};

TEST_F(AnimWorld, DisabledDoorWaitsThenSwingsOpenOnceWhenEnabled) {
  scene.loadNow(0);
  frames(30);
  EXPECT_NEAR(yaw("Door1/Leaf"), 0.0f, 1e-3f);
  EXPECT_TRUE(entered().empty());
  Animator& door = scene.get("Door1").get<Animator>();
  door.setEnabled(true);
  frames(30);
  // The leaf turns 90 degrees in one second at an even rate, so 30 frames bring it to 45.
  // Normalized time goes on past 1 after the swing ends, yet the single trace entry shows that the
  // state was not entered again.
  EXPECT_NEAR(yaw("Door1/Leaf"), 45.0f, 0.1f);
  frames(60);
  EXPECT_NEAR(yaw("Door1/Leaf"), 90.0f, 1e-3f);
  EXPECT_GT(door.normalizedTime(), 1.0f);
  EXPECT_EQ(entered(), std::vector<std::string>{"Door1:Open"});
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(AnimWorld, DisablingHoldsThePoseAndEnablingAgainGoesOn) {
  scene.loadNow(0);
  Animator& door = scene.get("Door1").get<Animator>();
  door.setEnabled(true);
  frames(30);
  door.setEnabled(false);
  float held = door.normalizedTime();
  frames(30);
  EXPECT_FLOAT_EQ(door.normalizedTime(), held);
  EXPECT_NEAR(yaw("Door1/Leaf"), 45.0f, 0.1f);
  door.setEnabled(true);
  frames(15);
  // The 30 frames spent disabled do not count: 30 + 15 enabled frames are 45/60 of the swing, and
  // 0.75 * 90 = 67.5.
  EXPECT_NEAR(yaw("Door1/Leaf"), 67.5f, 0.1f);  // went on, did not start over
  EXPECT_EQ(entered(), std::vector<std::string>{"Door1:Open"});
}

// play() enters Run at once even while disabled, hence the first trace entry. Enabling drops that
// state, because no frame has moved the animator yet, and starts again from Idle. The parameter is
// kept, so AnimState 2 leads back to Run within the same frame.
TEST_F(AnimWorld, AnimatorThatNeverMovedStartsOverFromTheDefaultStateWhenEnabled) {
  Animator& a = npc();
  a.setEnabled(false);
  a.setInteger("AnimState", 2);
  a.play("Run");
  a.setEnabled(true);
  frames(1);
  EXPECT_EQ(a.stateName(), "Run");
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);  // reached again through Idle this frame
  EXPECT_EQ(entered(), (std::vector<std::string>{"Npc:Run", "Npc:Idle", "Npc:Run"}));
}

TEST_F(AnimWorld, ParametersDriveTheStatesAndEachEntryIsTraced) {
  Animator& a = npc();
  frames(1);
  EXPECT_EQ(a.stateName(), "Idle");
  a.setInteger("AnimState", 1);
  frames(1);
  EXPECT_EQ(a.stateName(), "Walk");
  a.setInteger("AnimState", 3);
  a.setTrigger("Attack");
  frames(2);
  // play() enters and traces Idle at once, without waiting for a frame. None runs afterwards, so
  // AnimState, still 3, gets no chance to lead elsewhere.
  a.play("Idle");
  EXPECT_EQ(entered(), (std::vector<std::string>{"Npc:Idle", "Npc:Walk", "Npc:Shoot", "Npc:Idle"}));
}

TEST_F(AnimWorld, ClipPosesDescendantsByPath) {
  Animator& a = npc();
  a.setInteger("AnimState", 3);
  a.play("Shoot");
  frames(15);  // a quarter second: arm raised, muzzle flash on
  Object& arm = *scene.findPath("Npc/Body/ArmR");
  // Angles read back from 0 to 360, so an arm raised by -90 degrees shows as 270.
  EXPECT_NEAR(toEuler(arm.transform().localRotation()).x, 270.0f, 0.5f);
  EXPECT_TRUE(arm.child("Flash").activeSelf());
  frames(5);
  EXPECT_FALSE(arm.child("Flash").activeSelf());
}

// The pose keeps what each path found; each clip asks for its own paths,
// and after any switch each must still reach its own object.
TEST_F(AnimWorld, EachClipPosesItsOwnObjectsAfterSwitches) {
  Animator& a = npc();
  auto pitch = [&](const char* path) { return toEuler(scene.findPath(path)->transform().localRotation()).x; };
  auto shoot = [&] {
    a.setInteger("AnimState", 3);
    a.play("Shoot");
    frames(15);  // arm raised
  };
  // Walk and Idle run first so that the pose has already looked up their paths when Shoot asks for
  // different ones.
  for (int state : {1, 0}) {  // Walk, Idle
    a.setInteger("AnimState", state);
    frames(3);
  }
  shoot();
  // Resets both legs to no rotation, so that a pitch found afterwards must come from the new Walk
  // and not from the earlier one.
  for (const char* leg : {"Npc/Body/LegL", "Npc/Body/LegR"})
    scene.findPath(leg)->transform().setLocalRotation({1, 0, 0, 0});
  a.setInteger("AnimState", 1);
  frames(1);
  EXPECT_GT(pitch("Npc/Body/LegL"), 20.0f);
  // The legs swing in opposite directions, so their angles add up to a full turn: 25 and -25, for
  // instance, read as 25 and 335.
  EXPECT_NEAR(pitch("Npc/Body/LegL") + pitch("Npc/Body/LegR"), 360.0f, 0.5f);
  scene.findPath("Npc/Body/ArmR")->transform().setLocalRotation({1, 0, 0, 0});
  shoot();
  EXPECT_NEAR(pitch("Npc/Body/ArmR"), 270.0f, 0.5f);
  EXPECT_NEAR(pitch("Npc/Body"), 0.0f, 0.5f);
}

TEST_F(AnimWorld, InactiveObjectAndFrozenTimeDoNotMoveIt) {
  Animator& a = npc();
  frames(6);
  float t = a.normalizedTime();
  a.object().setActive(false);
  frames(6);
  EXPECT_FLOAT_EQ(a.normalizedTime(), t);
  a.object().setActive(true);
  scene.clock().setTimeScale(0);
  frames(6);
  EXPECT_FLOAT_EQ(a.normalizedTime(), t);
  scene.clock().setTimeScale(1);
  frames(6);
  EXPECT_GT(a.normalizedTime(), t);
}

// The door's controller moves a child called Leaf, which Stump lacks. Twenty frames must give one
// error in total, not one per frame, and it has to name both the missing path and the object.
TEST_F(AnimWorld, MissingTrackTargetIsOneErrorNotACrash) {
  Object& stump = scene.createObject("Stump");
  stump.addComponent<Animator>().controller.path = "door.controller.json";
  frames(20);
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_NE(w.log.errors()[0].find("'Leaf'"), std::string::npos) << w.log.errors()[0];
  EXPECT_NE(w.log.errors()[0].find("Stump"), std::string::npos) << w.log.errors()[0];
}

// Having no controller is accepted as long as nothing asks for a state; only play() throws.
TEST_F(AnimWorld, AnimatorWithoutControllerComplainsWhenUsed) {
  Animator& a = scene.createObject("Empty").addComponent<Animator>();
  frames(2);
  EXPECT_TRUE(w.log.errors().empty());
  EXPECT_THROW(a.play("Walk"), ContentError);
}

TEST_F(AnimWorld, BrokenControllerIsALoadErrorNamingSceneAndClip) {
  try {
    scene.loadNow(1);
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the scene file and the component's place. The controller, the state and
    // the cause come after it.
    EXPECT_EQ(m.rfind("scenes/bad-controller.json /objects/0/components/0", 0), 0u) << m;
    EXPECT_NE(m.find("bad-clip.controller.json /states/1/clip: cannot load the clip: "
                     "missing content file 'anim/missing.clip.json'"),
              std::string::npos)
        << m;
  }
}

TEST_F(AnimWorld, LegacyPlayerPlaysItsDefaultClipOnce) {
  scene.loadNow(2);
  Animation& box = scene.get("Box").get<Animation>();
  frames(30);
  EXPECT_NEAR(scene.findPath("Box/Lid")->transform().localPosition().y, 1.0f, 0.05f);
  EXPECT_FALSE(scene.findPath("Box/Lamp")->activeSelf());
  EXPECT_TRUE(box.isPlaying("lid-open"));
  // One frame more than the clip's second, so that rounding in the summed frame times cannot leave
  // it still playing.
  frames(31);
  EXPECT_FALSE(box.isPlaying());
  EXPECT_FLOAT_EQ(scene.findPath("Box/Lid")->transform().localPosition().y, 2.0f);
  // Once finished it leaves the objects to others.
  scene.findPath("Box/Lid")->transform().setLocalPosition({0, 0, 0});
  frames(2);
  EXPECT_FLOAT_EQ(scene.findPath("Box/Lid")->transform().localPosition().y, 0.0f);
  EXPECT_THROW(box.play("lid-close"), ContentError);
}

}  // namespace

// Notes the door leaf's yaw in each of its passes of a frame.
struct LeafWatcher : Component {
  // Must be set before the first frame, since both passes use it unchecked.
  Object* leaf = nullptr;
  float inUpdate = -1, inLateUpdate = -1;
  float leafYaw() const { return toEuler(leaf->transform().localRotation()).y; }
  void update() override { inUpdate = leafYaw(); }
  void lateUpdate() override { inLateUpdate = leafYaw(); }
};

// Pins the order within a frame: update, then the animators, then lateUpdate. One frame turns the
// leaf by 90/60 = 1.5 degrees, well over the 0.5 asked for, and the last check shows that nothing
// moves it after lateUpdate.
TEST_F(AnimWorld, LateUpdateSeesThePoseOfThisFrameUpdateTheLastOne) {
  scene.loadNow(0);
  Animator& door = scene.get("Door1").get<Animator>();
  door.setEnabled(true);
  LeafWatcher& watcher = scene.createObject("Watcher").addComponent<LeafWatcher>();
  watcher.leaf = scene.findPath("Door1/Leaf");
  frames(30);
  const float before = watcher.leafYaw();
  frames(1);
  EXPECT_FLOAT_EQ(watcher.inUpdate, before);
  EXPECT_GT(watcher.inLateUpdate, before + 0.5f);
  EXPECT_FLOAT_EQ(watcher.inLateUpdate, watcher.leafYaw());
}
