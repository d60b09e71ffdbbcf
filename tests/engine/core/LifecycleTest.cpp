// The order of lifecycle callbacks: on scene load, on activation, on
// enabling, and on destroy at the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "Probe.h"
#include "engine/Run.h"

using namespace engine;
using coretest::journal;
using coretest::journalWithout;
using coretest::Probe;
using Entries = std::vector<std::string>;

namespace {

// The probes of every test write to one shared journal. SetUp empties it, as entries from an
// earlier test would otherwise break the exact comparisons.
struct Lifecycle : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/core/data", ""};
  Scene& scene = *w.scene;

  void SetUp() override {
    // The scene file names this type, so it must be registered before a test calls loadNow.
    Probe::registerType(w.types);
    w.log.setEcho(false);
    w.trace.captureLines(true);
    journal.clear();
  }
  void frame() { scene.frame(1.0f / 60); }
  Object& path(const char* p) {
    Object* o = scene.findPath(p);
    if (!o) throw std::runtime_error(std::string("fixture has no ") + p);
    return *o;
  }
  // Looks for one exact entry, such as "Off.start", wherever it stands. Tests use it where the
  // order among other entries does not matter.
  bool ran(const std::string& entry) const { return std::find(journal.begin(), journal.end(), entry) != journal.end(); }
};

TEST_F(Lifecycle, SceneLoadWakesEveryActiveObjectBeforeAnyStart) {
  scene.loadNow(0);
  // Component by component, parents before children; a disabled component
  // is awake but not enabled; inactive objects get nothing.
  EXPECT_EQ(journal, (Entries{"A1.awake", "A1.onEnable", "A2.awake", "A2.onEnable", "Kid.awake", "Kid.onEnable",
                              "Off.awake", "Late.awake", "Late.onEnable"}));
  journal.clear();
  // All starts come before the first update, so an update can rely on what the starts of other
  // objects set up. Off is disabled and gets neither.
  frame();
  EXPECT_EQ(journal, (Entries{"A1.start", "A2.start", "Kid.start", "Late.start", "A1.update", "A2.update", "Kid.update",
                              "Late.update"}));
  journal.clear();
  frame();
  EXPECT_EQ(journal, (Entries{"A1.update", "A2.update", "Kid.update", "Late.update"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilItIsFirstActivated) {
  scene.loadNow(0);
  for (int i = 0; i < 3; ++i) frame();
  // The prefix matches Sleeper, SleeperKid and SleeperOff alike. Frames that pass while an object
  // is inactive do not wake it.
  for (const std::string& e : journal) EXPECT_FALSE(e.starts_with("Sleeper")) << e;
  journal.clear();

  path("A/Sleeper").setActive(true);
  // Inside the call, for the object and its newly active descendants only.
  EXPECT_EQ(journal, (Entries{"Sleeper.awake", "Sleeper.onEnable", "SleeperKid.awake", "SleeperKid.onEnable"}));
  journal.clear();
  frame();
  // Activation runs awake and onEnable inside setActive, but start waits for the next frame.
  EXPECT_EQ(journalWithout("update"), (Entries{"Sleeper.start", "SleeperKid.start"}));
  EXPECT_TRUE(ran("Sleeper.update") && ran("SleeperKid.update"));
  // Activating the parent does not reach SleeperOff. Merely disabled, the component would have
  // been awakened; that it was not shows that its object is inactive by its own flag.
  EXPECT_FALSE(ran("SleeperOff.awake"));
}

TEST_F(Lifecycle, ReactivatingRunsOnEnableAgainButNeverAwakeOrStart) {
  scene.loadNow(0);
  Object& sleeper = path("A/Sleeper");
  // The first activation and the frame after it use up awake and start, so what follows shows only
  // what a repeat brings.
  sleeper.setActive(true);
  frame();
  journal.clear();

  sleeper.setActive(false);
  EXPECT_EQ(journal, (Entries{"Sleeper.onDisable", "SleeperKid.onDisable"}));
  journal.clear();
  frame();
  EXPECT_FALSE(ran("Sleeper.update"));
  journal.clear();
  sleeper.setActive(true);
  EXPECT_EQ(journal, (Entries{"Sleeper.onEnable", "SleeperKid.onEnable"}));
  journal.clear();
  frame();
  EXPECT_EQ(journalWithout("update"), Entries{});
  EXPECT_TRUE(ran("Sleeper.update"));
  // Only the calls that changed the flag are traced.
  EXPECT_EQ(w.trace.lines("active").size(), 3u);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheActiveDescendantsOnly) {
  scene.loadNow(0);
  frame();
  journal.clear();
  path("A").setActive(false);
  // Sleeper is below A as well but was already inactive, so it has nothing to disable.
  EXPECT_EQ(journal, (Entries{"A1.onDisable", "A2.onDisable", "Kid.onDisable"}));
  EXPECT_FALSE(path("A/Kid").activeInHierarchy());
  // Deactivating A leaves the flag of Kid itself alone. Only the state that takes the parents into
  // account turns false.
  EXPECT_TRUE(path("A/Kid").activeSelf());
}

TEST_F(Lifecycle, EnablingTogglesRunCallbacksAndStartWaitsUntilEnabled) {
  scene.loadNow(0);
  // This component is disabled in the scene file, so it has been awakened but neither enabled nor
  // started.
  Probe& off = scene.get("Off").get<Probe>();
  frame();
  frame();
  EXPECT_FALSE(ran("Off.start"));
  journal.clear();

  off.setEnabled(true);
  EXPECT_EQ(journal, Entries{"Off.onEnable"});
  journal.clear();
  frame();
  EXPECT_EQ(journalWithout("update").front(), "Off.start");
  EXPECT_TRUE(ran("Off.update"));
  journal.clear();

  off.setEnabled(false);
  off.setEnabled(false);  // no change, nothing runs
  EXPECT_EQ(journal, Entries{"Off.onDisable"});
  frame();
  EXPECT_FALSE(ran("Off.update"));
  journal.clear();
  off.setEnabled(true);
  frame();
  // The start has been used up by the first enabling, so enabling again brings only onEnable.
  EXPECT_EQ(journalWithout("update"), Entries{"Off.onEnable"});
  // On, off and on again make three lines; the repeated setEnabled(false) adds none.
  EXPECT_EQ(w.trace.lines("enabled").size(), 3u);
}

TEST_F(Lifecycle, EnablingOnAnInactiveObjectWaitsForItsActivation) {
  scene.loadNow(0);
  Object& sleeper = path("A/Sleeper");
  Probe& kid = path("A/Sleeper/SleeperKid").get<Probe>();
  kid.setEnabled(false);
  journal.clear();
  sleeper.setActive(true);
  // Awake comes with the first activation, enabled or not.
  EXPECT_EQ(journal, (Entries{"Sleeper.awake", "Sleeper.onEnable", "SleeperKid.awake"}));
  journal.clear();
  sleeper.setActive(false);
  // Enabling below an inactive parent only sets the flag. The journal shows nothing for
  // SleeperKid, and no onDisable from the line before either, as it was not enabled then.
  kid.setEnabled(true);
  EXPECT_EQ(journal, Entries{"Sleeper.onDisable"});
  journal.clear();
  sleeper.setActive(true);
  // SleeperKid gets its first onEnable only here, without a second awake.
  EXPECT_EQ(journal, (Entries{"Sleeper.onEnable", "SleeperKid.onEnable"}));
}

TEST_F(Lifecycle, ComponentAddedInCodeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  Object& o = scene.createObject("Made");
  // A new object is active, so both callbacks run inside addComponent. A probe without a label
  // writes the name of its object.
  Probe& p = o.addComponent<Probe>();
  EXPECT_EQ(journal, (Entries{"Made.awake", "Made.onEnable"}));
  // Disabled before its start: the start waits for the next enabling.
  p.setEnabled(false);
  frame();
  p.setEnabled(true);
  journal.clear();
  frame();
  EXPECT_EQ(journal, (Entries{"Made.start", "Made.update"}));

  Object& hidden = scene.createObject("Hidden", &scene.createObject("Shelf"));
  // Hidden keeps its own active flag, but the inactive parent is enough to hold back awake for a
  // component that is added later.
  hidden.parent()->setActive(false);
  journal.clear();
  hidden.addComponent<Probe>();
  EXPECT_EQ(journal, Entries{});
}

// Adds a Probe to a new object from inside its own update.
class Spawner : public Component {
 public:
  bool done = false;
  void update() override {
    // Without this guard the second frame would spawn another probe and add its entries to the
    // journal.
    if (done) return;
    done = true;
    scene().createObject("Spawned").addComponent<Probe>();
  }
};

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsInTheNextFrame) {
  scene.createObject("Spawner").addComponent<Spawner>();
  frame();
  // The new probe is awakened within the update that adds it, but it gets no update in the same
  // frame, because its start has to come first.
  EXPECT_EQ(journal, (Entries{"Spawned.awake", "Spawned.onEnable"}));
  journal.clear();
  frame();
  EXPECT_EQ(journal, (Entries{"Spawned.start", "Spawned.update"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  scene.loadNow(0);
  frame();
  Ref<Object> a(scene.find("A"));
  Ref<Probe> kid(&path("A/Kid").get<Probe>());
  // Only marks the object: it updates and can be found until endFrame.
  scene.destroy(*a);
  journal.clear();

  // Runs the frame without its end, so that the state between destroy and the actual removal can
  // be looked at.
  scene.runFrame(1.0f / 60);
  EXPECT_TRUE(a);
  EXPECT_TRUE(ran("A1.update"));
  EXPECT_EQ(scene.find("Kid"), &kid->object());
  journal.clear();
  scene.endFrame();
  // Disabled first, then destroyed; the never-active Sleeper gets neither.
  EXPECT_EQ(journal, (Entries{"A1.onDisable", "A2.onDisable", "Kid.onDisable", "A1.onDestroy", "A2.onDestroy",
                              "Kid.onDestroy"}));
  EXPECT_FALSE(a);
  EXPECT_FALSE(kid);
  EXPECT_EQ(a.get(), nullptr);
  // A reference to something destroyed turns empty by itself, and using it throws a ContentError
  // where a plain pointer would dangle.
  EXPECT_THROW(a->name(), ContentError);
  EXPECT_THROW((void)kid->label, ContentError);
  EXPECT_EQ(scene.find("Kid"), nullptr);
  EXPECT_EQ(scene.findPath("A"), nullptr);
  ASSERT_EQ(scene.roots().size(), 2u);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Object& o = scene.createObject("Two");
  Probe& first = o.addComponent<Probe>();
  // The label is set after addComponent has already run awake and onEnable, so those entries carry
  // the name "Two". The journal is cleared below before the comparison.
  first.label = "First";
  o.addComponent<Probe>().label = "Second";
  Ref<Probe> ref(&first);
  scene.destroy(first);
  // Destroying twice in one frame counts once: the journal has a single onDisable and a single
  // onDestroy. The component still starts and updates in its last frame.
  scene.destroy(first);
  journal.clear();
  frame();
  EXPECT_EQ(journal, (Entries{"First.start", "Second.start", "First.update", "Second.update", "First.onDisable",
                              "First.onDestroy"}));
  EXPECT_FALSE(ref);
  ASSERT_EQ(o.components().size(), 1u);
  EXPECT_EQ(o.get<Probe>().label, "Second");
}

// Runs one change to the scene from inside its update, once.
class Changer : public Component {
 public:
  std::function<void()> change;
  void update() override {
    if (!change) return;
    // Takes the function out and empties the member before the call, so the change cannot run
    // again in a later frame. A moved-from std::function may still hold something, hence the
    // explicit null.
    auto once = std::move(change);
    change = nullptr;
    once();
  }
};

// A change made by one update is met by the rest of that frame's pass as
// the scene then stands: objects further on in scene order that came alive
// update at once, those before it wait for the next frame, and what went
// to sleep is skipped.
TEST_F(Lifecycle, ChangesDuringTheUpdatePassAreMetInSceneOrder) {
  struct Case {
    const char* name;
    std::function<void(Object& early, Object& late, Probe& lateSecond)> change;
    Entries updates;
  };
  // The probes update in the order Early, Late, LateSecond, with the Changer between Early and
  // Late. Reactivating Early comes too late, as the pass is already beyond it, so it is missing
  // from that frame. An added component is missing as well, because it has to start in the next
  // frame first.
  const std::vector<Case> cases = {
      {"reactivating a later object",
       [](Object&, Object& late, Probe&) { late.setActive(true); },
       {"Early.update", "Late.update", "LateSecond.update"}},
      {"reactivating an earlier object",
       [](Object& early, Object&, Probe&) { early.setActive(true); },
       {"Late.update", "LateSecond.update"}},
      {"deactivating a later object", [](Object&, Object& late, Probe&) { late.setActive(false); }, {"Early.update"}},
      {"disabling a later component",
       [](Object&, Object&, Probe& second) { second.setEnabled(false); },
       {"Early.update", "Late.update"}},
      {"adding a component further on",
       [](Object&, Object& late, Probe&) { late.addComponent<Probe>(); },
       {"Early.update", "Late.update", "LateSecond.update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a world of its own, so objects and flags left by one case cannot affect the
    // next. The journal is still shared and is cleared before the measured frame.
    engine::Run world{std::string(PH_TEST_DATA) + "/engine/core/data", ""};
    Probe::registerType(world.types);
    Scene& s = *world.scene;
    Object& early = s.createObject("Early");
    early.addComponent<Probe>();
    Changer& changer = s.createObject("Changer").addComponent<Changer>();
    Object& late = s.createObject("Late");
    late.addComponent<Probe>();
    Probe& second = late.addComponent<Probe>();
    second.label = "LateSecond";
    // Gets the starts out of the way, so that every probe is ready to update in the measured
    // frame.
    s.frame(1.0f / 60);
    // The wording of the case name chooses the setup: "reactivating" puts an object to sleep
    // first, and the ending "later object" picks Late and not Early. Renaming a case can therefore
    // change what it tests.
    const bool startAsleep = std::string(c.name).starts_with("reactivating");
    if (startAsleep) {
      (std::string(c.name).ends_with("later object") ? late : early).setActive(false);
      s.frame(1.0f / 60);
    }
    // Set only after the preparing frames, so the change happens in the measured frame. The lambda
    // refers to locals of this loop body, which outlive that frame.
    changer.change = [&] { c.change(early, late, second); };
    journal.clear();
    s.frame(1.0f / 60);
    Entries updates;
    // Keeps the updates only. The change itself also writes entries such as onEnable or onDisable,
    // which are not the point here.
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(updates),
                 [](const std::string& e) { return e.ends_with(".update"); });
    EXPECT_EQ(updates, c.updates);
  }
}

TEST_F(Lifecycle, ReferenceThatWasNeverSetReadsAsEmptyAndThrowsOnUse) {
  Ref<Object> none;
  EXPECT_FALSE(none);
  try {
    none->name();
    FAIL() << "using an empty reference must throw";
  } catch (const ContentError& e) {
    // A reference that was never set throws the same type of error as one whose object was
    // destroyed, so a caller can catch both in one place.
    EXPECT_STREQ(e.what(), "reference not set");
  }
}

}  // namespace
