// Sequences: coroutines started on a component that wait on game time,
// real time, the next frame or another sequence.
#include "engine/core/Sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Run.h"

using namespace engine;

namespace {

// Counts the destruction of a sequence's locals.
struct Released {
  // Held by reference, because the count has to be read after the coroutine frame that owns this
  // struct is gone.
  int& count;
  ~Released() { ++count; }
};

// The component whose coroutines the tests start. Each coroutine leaves its trace in the public
// fields, so a test can tell how far it got: notes takes one entry per step reached, waits one
// count per finished wait of Chain, and released one count per destroyed Released local.
class Walker : public Component {
 public:
  std::vector<std::string> notes;
  int waits = 0;
  int released = 0;
  // Stays at -1 until Chain has run to its end, a value that game time counted up from zero cannot
  // give.
  double endedAt = -1;

  Sequence Twice(double d) {
    Released r{released};
    notes.push_back("begin");
    co_await wait(d);
    notes.push_back("middle");
    co_await wait(d);
    notes.push_back("end");
  }
  Sequence Chain(int n, double d) {
    for (int i = 0; i < n; ++i) {
      co_await wait(d);
      ++waits;
    }
    // Reads the clock of the frame in which the last wait ended, which can lie up to one frame
    // after the time the wait was due.
    endedAt = clock().time();
  }
  Sequence RealTime(double d) {
    co_await waitRealtime(d);
    notes.push_back("real");
  }
  Sequence Scaled(double d) {
    co_await wait(d);
    notes.push_back("scaled");
  }
  Sequence Frames() {
    co_await nextFrame();
    notes.push_back("frame 1");
    co_await nextFrame();
    notes.push_back("frame 2");
  }
  Sequence Outer(double innerWait) {
    notes.push_back("outer");
    // The inner sequence is started through run on the same component, and awaiting the handle
    // suspends this coroutine until the inner one has ended.
    co_await run(Scaled(innerWait));
    notes.push_back("after inner");
  }
  Sequence Instant() {
    notes.push_back("instant");
    co_return;
  }
  Sequence OuterOfInstant() {
    co_await run(Instant());
    notes.push_back("after instant");
  }
  Sequence Broken(double before) {
    Released r{released};
    // With before at 0 the wait is skipped, so the error below is thrown while run is still
    // starting the sequence; with a positive value it is thrown from a later frame.
    if (before > 0) co_await wait(before);
    object().child("Door");
    notes.push_back("unreachable");
  }
  // Counts into the caller's counter, which outlives this component.
  Sequence Hold(int& count) {
    Released r{count};
    co_await wait(100);
  }
  Sequence SwitchesOwnObjectOff() {
    Released r{released};
    notes.push_back("before");
    // The coroutine is executing at this moment, so it cannot be torn down here. It runs on to the
    // next co_await, which is where it ends.
    object().setActive(false);
    notes.push_back("after switching off");
    co_await wait(0.1);
    notes.push_back("unreachable");
  }
};

struct Sequences : testing::Test {
  // Members are initialised in the order they are declared, and each one here uses the one before
  // it: the run owns the scene, the scene makes the box, and the box holds the walker. Keep that
  // order.
  engine::Run w{PH_TEST_DATA, ""};
  Scene& scene = *w.scene;
  Object& box = scene.createObject("Box");
  Walker& walker = box.addComponent<Walker>();

  void SetUp() override {
    w.log.setEcho(false);
    w.trace.captureLines(true);
  }
  void frames(int n, float fps = 60) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / fps);
  }
  using Notes = std::vector<std::string>;
};

TEST_F(Sequences, RunsAtOnceUpToItsFirstWait) {
  // The wait of 1.0 s at 60 frames a second falls due on frame 60: after 59 frames about 0.983 s
  // have passed and nothing may have moved. The second wait takes 60 frames more.
  SequenceHandle h = walker.run(walker.Twice(1.0));
  EXPECT_EQ(walker.notes, Notes{"begin"});
  EXPECT_TRUE(h.running());
  frames(59);
  EXPECT_EQ(walker.notes, Notes{"begin"});
  frames(1);
  EXPECT_EQ(walker.notes, (Notes{"begin", "middle"}));
  frames(60);
  EXPECT_EQ(walker.notes, (Notes{"begin", "middle", "end"}));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(walker.released, 1);
  EXPECT_EQ(scene.scheduler().taskCount(), 0u);
}

// If each wait counted from the frame that resumed it, every step would round up to a whole frame
// and the chain would fall behind. Counting from the due time keeps 34 waits of 0.05 s at 1.70 s
// in total.
TEST_F(Sequences, ChainedWaitsCountFromTheirDueTimeAtAnyFrameRate) {
  struct Case {
    float fps;
    int frames;  // the frame whose time first reaches 1.70 s
  };
  // The frame count is 1.70 times the rate, rounded up: 60 gives 102, 50 gives 85, 30 gives 51,
  // and 7 gives 11.9, so 12.
  for (const Case& c : std::vector<Case>{{60, 102}, {50, 85}, {30, 51}, {7, 12}}) {
    SCOPED_TRACE(testing::Message() << c.fps << " frames a second");
    engine::Run fresh(PH_TEST_DATA, "");
    Walker& wk = fresh.scene->createObject("Box").addComponent<Walker>();
    wk.run(wk.Chain(34, 0.05));
    for (int f = 1; f <= c.frames; ++f) {
      fresh.scene->frame(1.0f / c.fps);
      // Never a wait behind: every wait due by now has ended.
      int due = std::min(34, static_cast<int>(std::floor((fresh.scene->clock().time() + 1e-4) / 0.05)));
      // A long frame has to finish several waits at once. At 7 frames a second the first frame
      // reaches 0.143 s, so two waits (0.05 and 0.10) must be over after it. The 1e-4 added to the
      // clock absorbs rounding when a wait is due right on a frame.
      ASSERT_EQ(wk.waits, due) << "frame " << f;
    }
    EXPECT_EQ(wk.waits, 34);
    EXPECT_GE(wk.endedAt, 1.70 - 1e-4);
    EXPECT_LT(wk.endedAt, 1.70 + 1.0 / c.fps);
  }
}

TEST_F(Sequences, ScaledWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  struct Case {
    float scale;
    double scaledEndsAt;  // real seconds
  };
  // A wait of one scaled second lasts 1 / scale real seconds: 2.0 at half speed and 0.5 at double
  // speed.
  for (const Case& c : std::vector<Case>{{1, 1.0}, {0.5f, 2.0}, {2, 0.5}}) {
    SCOPED_TRACE(c.scale);
    engine::Run fresh(PH_TEST_DATA, "");
    Scene& s = *fresh.scene;
    Walker& wk = s.createObject("Box").addComponent<Walker>();
    s.clock().setTimeScale(c.scale);
    wk.run(wk.Scaled(1.0));
    wk.run(wk.RealTime(1.0));
    std::map<std::string, double> endedAt;
    // 180 frames are 3 real seconds, enough for the slowest case, which ends at 2.0.
    for (int f = 0; f < 180; ++f) {
      s.frame(1.0f / 60);
      // Notes stay in the list, so the same note is seen again on later frames; try_emplace keeps
      // the time of its first appearance.
      for (const std::string& n : wk.notes) endedAt.try_emplace(n, s.clock().realtime());
    }
    EXPECT_NEAR(endedAt["scaled"], c.scaledEndsAt, 1e-3);
    EXPECT_NEAR(endedAt["real"], 1.0, 1e-3);
  }
}

// The scaled wait has used 30 of its 60 frames when time stops. The 600 frozen frames must not
// count towards it, so it still needs exactly 30 more, while the real-time and next-frame waits
// carry on.
TEST_F(Sequences, TimeScaleZeroFreezesScaledWaitsWhereTheyWere) {
  walker.run(walker.Scaled(1.0));
  frames(30);
  scene.clock().setTimeScale(0);
  walker.run(walker.RealTime(0.5));
  walker.run(walker.Frames());
  frames(600);
  EXPECT_EQ(walker.notes, (Notes{"frame 1", "frame 2", "real"}));
  scene.clock().setTimeScale(1);
  frames(29);
  EXPECT_EQ(walker.notes.size(), 3u);
  frames(1);
  EXPECT_EQ(walker.notes.back(), "scaled");
}

TEST_F(Sequences, WaitsForANestedSequenceToEnd) {
  walker.run(walker.Outer(0.5));
  EXPECT_EQ(walker.notes, Notes{"outer"});
  frames(29);
  EXPECT_EQ(walker.notes, Notes{"outer"});
  frames(1);
  // The outer one goes on in the frame the inner one ended.
  EXPECT_EQ(walker.notes, (Notes{"outer", "scaled", "after inner"}));

  walker.notes.clear();
  walker.run(walker.OuterOfInstant());
  // Instant ends inside run without suspending, so the outer sequence goes straight on and both
  // notes are there before any frame has passed.
  EXPECT_EQ(walker.notes, (Notes{"instant", "after instant"}));
  frames(1);
  EXPECT_EQ(scene.scheduler().taskCount(), 0u);
}

TEST_F(Sequences, DeactivatingTheObjectEndsItsSequencesAndReleasesTheirLocals) {
  walker.run(walker.Twice(0.5));
  walker.run(walker.Outer(0.5));
  frames(10);
  box.setActive(false);
  // Checked before another frame runs: switching the object off must destroy the suspended
  // coroutine at once. The count is 1 because Outer holds no Released.
  EXPECT_EQ(walker.released, 1);
  box.setActive(true);
  // Two seconds, far past the 0.5 s waits, so a sequence that had survived or started again would
  // have added notes.
  frames(120);
  EXPECT_EQ(walker.notes, (Notes{"begin", "outer"}));
  EXPECT_EQ(scene.scheduler().taskCount(), 0u);
}

TEST_F(Sequences, DeactivatingAParentEndsThem) {
  // The kid itself stays switched on; it becomes inactive through its parent, and that has to end
  // its sequences as well.
  Object& kid = scene.createObject("Kid", &box);
  Walker& k = kid.addComponent<Walker>();
  k.run(k.Twice(0.5));
  box.setActive(false);
  EXPECT_EQ(k.released, 1);
}

TEST_F(Sequences, DisablingTheComponentDoesNotEndThem) {
  walker.run(walker.Twice(0.5));
  walker.setEnabled(false);
  frames(60);
  EXPECT_EQ(walker.notes, (Notes{"begin", "middle", "end"}));
}

TEST_F(Sequences, StopAllAndDestroyEndThem) {
  walker.run(walker.Twice(0.5));
  walker.run(walker.Twice(0.5));
  walker.stopAll();
  EXPECT_EQ(walker.released, 2);
  // A local counter, since the walker's own released field goes away with the walker.
  int held = 0;
  walker.run(walker.Hold(held));
  Ref<Walker> ref(&walker);
  scene.destroy(box);
  // Destruction is checked after a frame has run, not directly after the call to destroy.
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(held, 1);
  frames(1);
  EXPECT_EQ(scene.scheduler().taskCount(), 0u);
}

TEST_F(Sequences, ContentErrorEndsTheSequenceWithOneErrorLine) {
  // The two values cover both places an error can surface: at 0.0 inside the call to run, at 0.2
  // in a later frame. Neither may let the exception reach the test.
  for (double before : {0.0, 0.2}) {
    SCOPED_TRACE(before);
    engine::Run fresh(PH_TEST_DATA, "");
    fresh.log.setEcho(false);
    fresh.trace.captureLines(true);
    Walker& wk = fresh.scene->createObject("Box").addComponent<Walker>();
    wk.run(wk.Broken(before));
    // A second sequence on the same component shows that the error ends just the one that threw.
    wk.run(wk.Scaled(0.5));
    for (int i = 0; i < 60; ++i) fresh.scene->frame(1.0f / 60);
    EXPECT_EQ(wk.notes, Notes{"scaled"});
    EXPECT_EQ(wk.released, 1);
    ASSERT_EQ(fresh.log.errors().size(), 1u);
    EXPECT_EQ(fresh.log.errors()[0], "Walker.sequence on 'Box': object 'Box' has no child 'Door'");
    auto traced = fresh.trace.lines("error");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(traced[0])["msg"], fresh.log.errors()[0]);
  }
}

TEST_F(Sequences, StartingOnAnInactiveObjectIsAnErrorAndStartsNothing) {
  Object& kid = scene.createObject("Kid", &box);
  Walker& k = kid.addComponent<Walker>();
  box.setActive(false);
  // Calling Twice creates the coroutine without running its body; run would start it. As it is
  // refused, no Released is ever constructed, and the count stays 0 instead of 1.
  SequenceHandle h = k.run(k.Twice(0.1));
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(k.notes.empty());
  EXPECT_EQ(k.released, 0);  // its body never began
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_EQ(w.log.errors()[0], "Walker.run on 'Box/Kid': cannot start a sequence on inactive object 'Box/Kid'");
  box.setActive(true);
  frames(30);
  EXPECT_TRUE(k.notes.empty());
  EXPECT_EQ(scene.scheduler().taskCount(), 0u);
}

TEST_F(Sequences, SequenceThatSwitchesItsOwnObjectOffEndsAtItsNextWait) {
  walker.run(walker.SwitchesOwnObjectOff());
  EXPECT_EQ(walker.notes, (Notes{"before", "after switching off"}));
  // The sequence is already destroyed when run returns; its wait of 0.1 s is not served first.
  EXPECT_EQ(walker.released, 1);
  box.setActive(true);
  frames(30);
  EXPECT_EQ(walker.notes.size(), 2u);
  EXPECT_EQ(scene.scheduler().taskCount(), 0u);
  EXPECT_TRUE(w.log.errors().empty());
}

}  // namespace
