// Delayed calls of operations by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Run.h"

using namespace engine;

namespace {

// Open notes when it ran. Slam counts itself before it asks for a child that the tests never make,
// so a test can see both that it was called and that it failed.
class Door : public Component {
 public:
  std::vector<double> openedAt;  // real time of each Open
  int slams = 0;
  void Open() { openedAt.push_back(clock().realtime()); }
  void Slam() {
    ++slams;
    object().child("Hinge");
  }
};

// A world whose Door type is registered before any door is made.
struct DoorWorld {
  engine::Run w{PH_TEST_DATA, ""};
  Scene& scene = *w.scene;
  DoorWorld() {
    // invoke and the trace use these operation names. A name that is not registered here is
    // refused.
    w.types.add<Door>("Door").op("Open", &Door::Open).op("Slam", &Door::Slam);
    w.log.setEcho(false);
    w.trace.captureLines(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
  }
};

// The base DoorWorld is constructed before these members, so the Door type is registered by the
// time addComponent runs. The box sits under a house so that tests can switch off or destroy its
// parent.
struct Invokes : testing::Test, DoorWorld {
  Object& house = scene.createObject("House");
  Object& box = scene.createObject("Box", &house);
  Door& door = box.addComponent<Door>();
};

TEST(Invoke, RunsAfterItsDelayInScaledTime) {
  struct Case {
    float scale;
    double realDelay;
  };
  // The delay counts in game time: 1 s at scale 0.5 takes 2 s of real time.
  for (const Case& c : std::vector<Case>{{1, 1.0}, {0.5f, 2.0}, {2, 0.5}}) {
    SCOPED_TRACE(c.scale);
    DoorWorld dw;
    Door& door = dw.scene.createObject("Box").addComponent<Door>();
    dw.scene.clock().setTimeScale(c.scale);
    door.invoke("Open", 1.0f);
    EXPECT_TRUE(door.isInvoking("Open"));
    // 180 frames are 3 s, longer than the slowest case, so a call that repeated itself would show
    // up as a second entry.
    dw.frames(180);
    ASSERT_EQ(door.openedAt.size(), 1u);
    // The tolerance is much shorter than a frame of about 0.0167 s, so being one frame early or
    // late fails.
    EXPECT_NEAR(door.openedAt[0], c.realDelay, 1e-3);
    EXPECT_FALSE(door.isInvoking("Open"));
    auto calls = dw.w.trace.lines("call");
    ASSERT_EQ(calls.size(), 1u);
    auto call = nlohmann::json::parse(calls[0]);
    EXPECT_EQ(call["obj"], "Box");
    EXPECT_EQ(call["comp"], "Door");
    EXPECT_EQ(call["op"], "Open");
  }
}

TEST_F(Invokes, TimeScaleZeroHoldsIt) {
  door.invoke("Open", 0.5f);
  frames(15);
  scene.clock().setTimeScale(0);
  frames(300);
  EXPECT_TRUE(door.openedAt.empty());
  scene.clock().setTimeScale(1);
  // 15 of the 30 frames that make up 0.5 s passed before the freeze, and the 300 frozen ones count
  // for nothing. After 14 more the call is still one frame short.
  frames(14);
  EXPECT_TRUE(door.openedAt.empty());
  frames(1);
  EXPECT_EQ(door.openedAt.size(), 1u);
}

TEST_F(Invokes, RunsEvenIfTheObjectWasSwitchedOffInBetween) {
  struct Case {
    const char* what;
    std::function<void()> off;
  };
  const std::vector<Case> cases = {
      {"object deactivated", [&] { box.setActive(false); }},
      {"parent deactivated", [&] { house.setActive(false); }},
      {"component disabled", [&] { door.setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    door.openedAt.clear();
    door.invoke("Open", 0.25f);
    frames(5);
    // Switches off after 5 frames, while the call is due after 15, so it comes due while the
    // object or component is off.
    c.off();
    frames(20);
    EXPECT_EQ(door.openedAt.size(), 1u);
    // Undoes all three ways of switching off, so that the next case starts with everything on.
    box.setActive(true);
    house.setActive(true);
    door.setEnabled(true);
  }
}

TEST_F(Invokes, DestroyingTheObjectCancelsIt) {
  door.invoke("Open", 0.25f);
  // Destroys the parent, and the call waiting on the box below it must go too, without an error.
  scene.destroy(house);
  frames(60);
  EXPECT_TRUE(w.log.errors().empty());
  EXPECT_TRUE(w.trace.lines("call").empty());
}

TEST_F(Invokes, DestroyingTheComponentOrCancellingStopsIt) {
  Door& other = scene.createObject("Other").addComponent<Door>();
  other.invoke("Open", 0.25f);
  scene.destroy(other);
  door.invoke("Open", 0.25f);
  door.invoke("Slam", 0.25f);
  // Cancelling by name leaves the other waiting calls alone, so Open still runs.
  door.cancelInvoke("Slam");
  EXPECT_TRUE(door.isInvoking("Open"));
  EXPECT_FALSE(door.isInvoking("Slam"));
  frames(60);
  EXPECT_EQ(door.openedAt.size(), 1u);
  EXPECT_EQ(door.slams, 0);
  EXPECT_EQ(w.trace.lines("call").size(), 1u);
  door.invoke("Open", 0.1f);
  // Without a name it cancels whatever is waiting on this component.
  door.cancelInvoke();
  frames(60);
  EXPECT_EQ(door.openedAt.size(), 1u);
}

TEST_F(Invokes, UnknownNameIsReportedAtTheCall) {
  // The name is looked up when invoke is called, so the error comes at once and not a second
  // later, and nothing is queued.
  door.invoke("Close", 1.0f);
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_EQ(w.log.errors()[0], "Door.invoke on 'House/Box': no operation 'Close' on Door");
  EXPECT_EQ(w.trace.lines("error").size(), 1u);
  EXPECT_FALSE(door.isInvoking("Close"));
  frames(90);
  EXPECT_TRUE(w.trace.lines("call").empty());
  EXPECT_EQ(w.log.errors().size(), 1u);
}

TEST_F(Invokes, ErrorInADelayedCallAbandonsOnlyThatCall) {
  door.invoke("Slam", 0.5f);
  // Both calls are due at the same moment, with the failing one queued first, so Open only runs if
  // the error ends nothing but Slam.
  door.invoke("Open", 0.5f);
  frames(30);
  EXPECT_EQ(door.slams, 1);
  EXPECT_EQ(door.openedAt.size(), 1u);
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_EQ(w.log.errors()[0], "Door.Slam on 'House/Box': object 'House/Box' has no child 'Hinge'");
}

TEST_F(Invokes, CallsDueInTheSameFrameRunInTheirDueOrder) {
  struct Order : Component {
    std::string seen;
    void A() { seen += "a"; }
    void B() { seen += "b"; }
    void C() { seen += "c"; }
  };
  w.types.add<Order>("Order").op("A", &Order::A).op("B", &Order::B).op("C", &Order::C);
  Order& o = scene.createObject("Order").addComponent<Order>();
  o.invoke("C", 0.3f);
  o.invoke("A", 0.1f);
  o.invoke("B", 0.1f);
  // One frame of 1/3 s passes all three due times at once. C was queued first but is due last, and
  // A and B, due together, run in the order in which they were queued.
  scene.frame(1.0f / 3);
  EXPECT_EQ(o.seen, "abc");
}

}  // namespace
