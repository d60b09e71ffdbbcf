// The level timer, the objective typing and the hint card against a small
// gameplay controller built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/GameWorld.h"
#include "game/gameplay/GPController.h"
#include "game/ui/HintCard.h"
#include "game/ui/TextTyping.h"
#include "game/ui/Timer.h"

using game::GPController;

namespace {

constexpr float kFrame = 0.02f;

class LevelUiTest : public ::testing::Test {
 protected:
  LevelUiTest() { testworld::prepareGame(w); }
  engine::Scene& scene() { return *w.scene; }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene().frame(dt);
  }
  engine::Object& make(const std::string& name, bool on = true) {
    engine::Object& o = scene().createObject(name);
    o.setActive(on);
    return o;
  }
  // The controller of a level with only what the timer and the typing use.
  GPController& controller(int level) {
    // The level is stored before the controller is created, so everything built afterwards finds
    // it in place. Tests that need another level pass it here rather than changing it later.
    w.store.setInt("CurrentLevel", level);
    // The object stays inactive until its fields are wired, so the controller never runs with half
    // of its panels and texts missing.
    engine::Object& o = make("Controller", false);
    auto& gp = o.addComponent<GPController>();
    gp.objectiveText = &make("Objective").addComponent<engine::Text>();
    gp.failPanel = &make("FailPanel", false);
    gp.failReason = &make("FailReason").addComponent<engine::Text>();
    gp.timeUpReason = "TIME'S UP!";
    gp.pausePanel = &make("PausePanel", false);
    gp.gameStart = true;
    o.setActive(true);
    return gp;
  }
  // The timer, its label reading "--:--" until it first counts.
  game::Timer& makeTimer() {
    engine::Text& label = make("Time").addComponent<engine::Text>();
    label.setText("--:--");
    auto& t = make("Timer").addComponent<game::Timer>();
    t.timeText = &label;
    return t;
  }
  // Counts the moments FailPanel was switched on, taken from the trace, instead of asking whether
  // it is on now. That lets a test tell one failure from a repeated one. The entry for making the
  // panel inactive does not count, because "on" must be true.
  int failures() {
    int n = 0;
    for (auto& line : w.trace.lines("active")) {
      auto j = nlohmann::json::parse(line);
      n += j["obj"] == "FailPanel" && j["on"] == true;
    }
    return n;
  }

  engine::Run w{PH_TEST_DATA "/game/ui/data", ""};
};

// ---- the timer

class TimerTest : public LevelUiTest {
 protected:
  // Builds the controller first and keeps it in gp, so a test can pause the game, or clear
  // gameStart before the first frame.
  game::Timer& timer(int level) {
    gp = &controller(level);
    return makeTimer();
  }
  // Finds the text by the object name makeTimer() gives it, so it works only after timer() has
  // run.
  std::string label() { return scene().get("Time").get<engine::Text>().text(); }
  GPController* gp = nullptr;
};

// firstLabel is what shows after one frame of 0.02 s. Level 1 starts at 100 s, so 99.98 s is left,
// which floors to "01:39" and not "01:40".
struct Countdown {
  int level;
  const char* firstLabel;
};

class CountdownTest : public TimerTest, public ::testing::WithParamInterface<Countdown> {};

TEST_P(CountdownTest, StartsFromTheLevelsLengthWithSecondsFloored) {
  game::Timer& t = timer(GetParam().level);
  frames(1);
  EXPECT_EQ(label(), GetParam().firstLabel);
  // Adding the frame back recovers the starting value. Levels count from 1 and the array from 0,
  // hence the - 1; the float comparison absorbs the rounding of the subtraction.
  EXPECT_FLOAT_EQ(t.timeRemaining + kFrame, t.time[GetParam().level - 1]);
}

INSTANTIATE_TEST_SUITE_P(Levels, CountdownTest,
                         ::testing::Values(Countdown{1, "01:39"}, Countdown{2, "01:59"}, Countdown{3, "02:29"},
                                           Countdown{4, "02:29"}));

// One frame of length `frame` is run with `before` seconds left. For example 610.5 - 0.25 leaves
// 610.25, which is 10 whole minutes and 10 whole seconds, while 0.125 - 0.25 would be negative and
// is held at 0.
struct Shown {
  float before, frame;
  const char* label;
  float minutes, seconds;
};

class ShownTest : public TimerTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(ShownTest, ShowsWholeMinutesAndSeconds) {
  const Shown& c = GetParam();
  game::Timer& t = timer(1);
  // The timer takes its level's length by the end of this frame, so the value set next is not
  // replaced by it.
  frames(1);
  t.timeRemaining = c.before;
  frames(1, c.frame);
  EXPECT_EQ(label(), c.label);
  EXPECT_EQ(t.minutes, c.minutes);
  EXPECT_EQ(t.seconds, c.seconds);
}

// Frame lengths that are exact in binary, so the times land exactly.
INSTANTIATE_TEST_SUITE_P(Times, ShownTest,
                         ::testing::Values(Shown{60.25f, 0.25f, "01:00", 1, 0},  // exactly 60.0
                                           Shown{60.0f, 0.25f, "00:59", 0, 59},  // just below
                                           Shown{0.25f, 0.25f, "00:00", 0, 0},   // the last frame
                                           Shown{0.125f, 0.25f, "00:00", 0, 0},  // never below zero
                                           Shown{610.5f, 0.25f, "10:10", 10, 10},
                                           Shown{6000.25f, 0.25f, "100:00", 100, 0}));  // wider, not cut

// 0.01 s is less than one frame, so the first frame lands on zero and shows "00:00" without
// failing yet. The failure comes one frame later, which gives the player a picture of the empty
// clock.
TEST_F(TimerTest, FailsTheLevelOnceOnTheFrameAfterTheTimeRunsOut) {
  game::Timer& t = timer(1);
  frames(1);
  t.timeRemaining = 0.01f;
  frames(1);
  EXPECT_EQ(t.timeRemaining, 0);
  EXPECT_EQ(label(), "00:00");
  EXPECT_EQ(failures(), 0);
  frames(1);
  EXPECT_EQ(failures(), 1);
  EXPECT_EQ(gp->failReason->text(), "TIME'S UP!");
  EXPECT_FALSE(gp->gameStart);
  // With the clock stopped, ten more frames would pass no game time and prove nothing. Scale 1
  // makes sure they really run past the failure.
  scene().clock().setTimeScale(1);
  frames(10);
  EXPECT_EQ(failures(), 1);
}

// After 30 frames 119.4 s of the 120 are left. The 200 paused frames would take 4 s if they
// counted, and after Resume just one frame's 0.02 s may go, so paused time is not caught up
// either.
TEST_F(TimerTest, StandsStillWhilePaused) {
  game::Timer& t = timer(2);
  frames(30);
  gp->PauseButton();
  float left = t.timeRemaining;
  std::string shown = label();
  frames(200);
  EXPECT_EQ(t.timeRemaining, left);
  EXPECT_EQ(label(), shown);
  gp->Resume();
  frames(1);
  EXPECT_FLOAT_EQ(t.timeRemaining, left - kFrame);
}

// gameStart is cleared before the first frame. The timer still loads level 1's 100 s, but neither
// counts nor touches the label.
TEST_F(TimerTest, KeepsTheScenesLabelUntilTheGameStarts) {
  game::Timer& t = timer(1);
  gp->gameStart = false;
  frames(20);
  EXPECT_EQ(label(), "--:--");
  EXPECT_EQ(t.timeRemaining, 100);
}

// Over the briefing and its hint card the countdown shows its full time
// while it waits, and then runs along with the one in play.
TEST_F(TimerTest, TheBriefingShowsTheCountdownToo) {
  // While waiting, the briefing text shows the full 120 s as "02:00", with no frame taken off.
  // Then 60 frames take 1.2 s, leaving 118.8 s, so both texts read "01:58".
  game::Timer& t = timer(2);
  t.briefingTimeText = &make("BriefingTime").addComponent<engine::Text>();
  gp->gameStart = false;
  frames(5);
  EXPECT_EQ(t.briefingTimeText->text(), "02:00");
  gp->gameStart = true;
  frames(60);
  EXPECT_EQ(t.briefingTimeText->text(), "01:58");
  EXPECT_EQ(label(), "01:58");
}

// ---- the objective typing

class TypingTest : public LevelUiTest {
 protected:
  game::TextTyping& typing(int level) {
    gp = &controller(level);
    engine::Object& o = make("Briefing", false);
    // With playOnAwake off, a "play" in the trace can come only from the typing, which sound()
    // relies on.
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    auto& t = o.addComponent<game::TextTyping>();
    t.text = &make("Typed").addComponent<engine::Text>();
    t.playBt = &make("PlayBt").addComponent<engine::Button>();
    t.playBt->setInteractable(false);
    o.setActive(true);
    return t;
  }
  // Counts the audio trace entries with this operation over the whole run so far, not since the
  // last call.
  int sound(const char* op) {
    int n = 0;
    for (auto& line : w.trace.lines("audio")) n += nlohmann::json::parse(line)["op"] == op;
    return n;
  }
  GPController* gp = nullptr;
};

// The first character appears without a wait, and five frames of 0.01 s then bring one more each.
// The text is complete at the 34th check, but its last wait is still running; the final five
// frames end it, and only then must the sound have stopped.
TEST_F(TypingTest, TypesACharacterEvery50Milliseconds) {
  game::TextTyping& t = typing(1);
  const std::string objective = "Find pin and place it on the sofa.";
  frames(1, 0.01f);
  EXPECT_EQ(gp->objectiveText->text(), objective) << "whole from the first frame";
  EXPECT_EQ(sound("play"), 1);
  // Sampled halfway between two characters, 0.025 s after the k-th wait.
  frames(2, 0.01f);
  for (size_t k = 1; k <= objective.size(); ++k) {
    EXPECT_EQ(t.text->text(), objective.substr(0, k)) << "after " << k << " characters";
    frames(5, 0.01f);
  }
  EXPECT_EQ(t.text->text(), objective);
  EXPECT_EQ(sound("stop"), 1);
}

// The seconds from the first frame until the button works, at one 0.05 s wait per character, the
// last one included. Level 1's objective has 34 characters, which gives 1.70.
struct Ready {
  int level;
  double seconds;
};

class ReadyTest : public TypingTest, public ::testing::WithParamInterface<Ready> {};

TEST_P(ReadyTest, ThePlayButtonWorksOnlyAfterTheLastWait) {
  const Ready& c = GetParam();
  game::TextTyping& t = typing(c.level);
  frames(1, 0.01f);
  // 1.70 / 0.01 may fall just under 170 in binary, so it is rounded before the cast, which would
  // otherwise cut it to 169. Checking after 169 and after 171 frames leaves one frame of slack on
  // either side of the exact moment.
  int before = static_cast<int>(std::lround(c.seconds / 0.01)) - 1;
  frames(before, 0.01f);
  EXPECT_FALSE(t.playBt->interactable());
  EXPECT_EQ(sound("stop"), 0);
  frames(2, 0.01f);
  EXPECT_TRUE(t.playBt->interactable());
  EXPECT_EQ(t.text->text(), t.statement[c.level - 1]);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReadyTest, ::testing::Values(Ready{1, 1.70}, Ready{4, 2.70}));

// Level 0 would point one before the first objective under the level - 1 rule. The briefing must
// fall back to level 1's text and log no error.
TEST_F(TypingTest, AStoredLevelOutsideTheGameBriefsLevel1) {
  game::TextTyping& t = typing(0);
  frames(1);
  EXPECT_EQ(t.n, 0);
  EXPECT_EQ(gp->objectiveText->text(), "Find pin and place it on the sofa.");
  EXPECT_TRUE(w.log.errors().empty());
}

// ---- the hint card over the briefing

class HintTest : public LevelUiTest {
 protected:
  // A briefing with its hint card first, the typing after it, and the timer.
  game::HintCard& briefing(int level) {
    // A test that wants the hint already seen must store HintSeen plus the level number before
    // calling this, since the briefing is live on return. The hints are picked by level, so level
    // 3 shows "three".
    gp = &controller(level);
    makeTimer();
    engine::Object& o = make("Briefing", false);
    auto& hint = o.addComponent<game::HintCard>();
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    auto& t = o.addComponent<game::TextTyping>();
    t.text = &make("Typed").addComponent<engine::Text>();
    t.playBt = &make("PlayBt").addComponent<engine::Button>();
    t.playBt->setInteractable(false);
    hint.card = &make("Card", false);
    hint.text = &make("HintText").addComponent<engine::Text>();
    hint.hints = {"one", "two", "three", "four"};
    hint.typing = &t;
    o.setActive(true);
    return hint;
  }
  std::string typed() { return scene().get("Typed").get<engine::Text>().text(); }
  std::string time() { return scene().get("Time").get<engine::Text>().text(); }
  GPController* gp = nullptr;
};

struct FirstBriefing {
  int level;
  const char* hint;
};

class FirstBriefingTest : public HintTest, public ::testing::WithParamInterface<FirstBriefing> {};

// The 100 frames last 2 s, longer than level 1's 1.70 s of typing, so text that was not held back
// would be visible by then. The controller begins with gameStart on, so the untouched "--:--"
// shows that the card holds the countdown as well.
TEST_P(FirstBriefingTest, HoldsTheTypingAndTheCountdownUntilSkipped) {
  game::HintCard& hint = briefing(GetParam().level);
  frames(100);
  EXPECT_TRUE(hint.card->activeSelf());
  EXPECT_EQ(hint.text->text(), GetParam().hint);
  EXPECT_EQ(typed(), "");
  EXPECT_EQ(time(), "--:--");
  scene().callOperation(hint, "Skip");
  EXPECT_FALSE(hint.card->activeSelf());
  EXPECT_EQ(w.store.getInt("HintSeen" + std::to_string(GetParam().level)), 1);
  // A single frame after the skip is enough for the first character and the first count, so
  // nothing of the held time is made up.
  frames(1);
  EXPECT_EQ(typed(), "F");
  EXPECT_TRUE(gp->gameStart);
  EXPECT_NE(time(), "--:--");
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstBriefingTest,
                         ::testing::Values(FirstBriefing{1, "one"}, FirstBriefing{3, "three"}));

TEST_F(HintTest, ASeenHintStaysAway) {
  w.store.setInt("HintSeen1", 1);
  game::HintCard& hint = briefing(1);
  frames(1);
  EXPECT_FALSE(hint.card->activeSelf());
  EXPECT_EQ(typed(), "F");
  EXPECT_NE(time(), "--:--");
  EXPECT_TRUE(w.log.errors().empty());
}

// The seen flag is kept per level: HintSeen1 is set but HintSeen2 is not, so level 2 still shows
// its own card.
TEST_F(HintTest, ALevelSeenBeforeDoesNotHideTheHintOfAnother) {
  w.store.setInt("HintSeen1", 1);
  game::HintCard& hint = briefing(2);
  frames(1);
  EXPECT_TRUE(hint.card->activeSelf());
  EXPECT_EQ(hint.text->text(), "two");
}

}  // namespace
