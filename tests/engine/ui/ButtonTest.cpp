// What a button's bindings do, and why a script click is ignored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiWorld.h"

using namespace engine;
using uitest::UiWorld;

namespace {

using Buttons = UiWorld;

TEST_F(Buttons, BindingShowsOrHidesAnObject) {
  Object& secret = path("Secret");
  button("ShowBt").click();
  EXPECT_TRUE(secret.activeSelf());
  button("ShowBt").click();
  EXPECT_TRUE(secret.activeSelf());
  button("HideBt").click();
  EXPECT_FALSE(secret.activeSelf());
  auto active = w.trace.lines("active");
  // Three clicks leave two lines: showing an object that is already active changes nothing and is
  // not traced.
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(active[0])["obj"], "Secret");
  EXPECT_EQ(nlohmann::json::parse(active[0])["on"], true);
}

TEST_F(Buttons, BindingCallsAnOperationByNameWithItsArgument) {
  button("AddBt").click();
  button("AddBt").click();
  EXPECT_EQ(counter().total, 10);
  EXPECT_EQ(counter().said, "hello");
  EXPECT_EQ(counter().ticks, 2);
  auto calls = w.trace.lines("call");
  // Two clicks give six calls, so each click runs three bindings; the total of 10 comes from
  // adding 5 per click.
  ASSERT_EQ(calls.size(), 6u);
  auto first = nlohmann::json::parse(calls[0]);
  EXPECT_EQ(first["obj"], "Target");
  EXPECT_EQ(first["comp"], "Counter");
  EXPECT_EQ(first["op"], "Add");
  EXPECT_TRUE(w.log.errors().empty());
}

// A scene binding a missing component is refused at load; one whose
// binding broke since (here changed in place) is told at the click.
TEST_F(Buttons, BrokenBindingIsReportedAndTheNextOneStillRuns) {
  // Index 1 is the second binding, so its error is expected between those of its neighbours. The
  // errors stand in binding order, and ticks still reaching 1 shows that a failed binding does not
  // end the click.
  button("BadBt").onClick[1].component = "Missing";
  button("BadBt").click();
  EXPECT_EQ(counter().total, 0);
  EXPECT_EQ(counter().ticks, 1);
  EXPECT_EQ(w.log.errors(), (std::vector<std::string>{
                                "Counter.Add on 'Target': operation 'Add' of Counter wants an integer, got a string",
                                "Button.click on 'Canvas/BadBt': object 'Target' has no component Missing",
                                "Counter.Add on 'Target': operation 'Add' of Counter needs an argument",
                            }));
  EXPECT_EQ(w.trace.lines("error").size(), 3u);
}

TEST_F(Buttons, ScriptClickRunsOnlyAReachableButtonAndSaysWhyNot) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string why;  // empty: it runs
  };
  // The cases share one world and run in order. Secret is activated first because an inactive
  // object could be refused for that reason instead of for not being a button.
  const std::vector<Case> cases = {
      {"AddBt", [] {}, ""},
      {"OffBt", [] {}, "inactive"},
      {"LockedBt", [] {}, "not interactable"},
      {"AddBt", [&] { ui.setCoveredByAd(true); }, "covered by an ad"},
      {"AddBt", [&] { button("AddBt").setEnabled(false); }, "button disabled"},
      {"Secret", [&] { path("Secret").setActive(true); }, "not a button"},
      {"NoSuchBt", [] {}, "no object named 'NoSuchBt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.why);
    c.setUp();
    // The tick count is the independent evidence: it must grow by one when the click ran and stay
    // put when it was refused, whatever the result object says.
    int before = counter().ticks;
    std::optional<ClickResult> heard;
    ui.queueClick(c.name, [&](const ClickResult& r) { heard = r; });
    EXPECT_FALSE(heard);  // handled in the next frame's UI pass
    scene.frame(1.0f / 60);
    // An assertion that stops the test, since the lines below dereference the result.
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->ran, c.why.empty());
    EXPECT_EQ(heard->why, c.why);
    EXPECT_EQ(counter().ticks, before + (c.why.empty() ? 1 : 0));
    // Undoes what a case may have changed, so a later case is refused for its own reason only.
    ui.setCoveredByAd(false);
    button("AddBt").setEnabled(true);
  }
}

TEST_F(Buttons, InteractableChangesAreTraced) {
  Button& locked = button("LockedBt");
  locked.setInteractable(true);
  // Setting the same value again must leave no line, so the count below is two: one for unlocking
  // and one for locking.
  locked.setInteractable(true);
  // Unlike queueClick, this returns its result at once, without a frame in between.
  EXPECT_EQ(ui.click("LockedBt").ran, true);
  locked.setInteractable(false);
  EXPECT_EQ(w.trace.lines("interactable").size(), 2u);
}

}  // namespace
