/*
 * Exercises the level controller from its first frame through play, pause, win, failure and scene
 * change. The fixture's enter() stores a level, loads the gameplay scene and builds the controller
 * in code, without giving it a frame; tests then call its operations and step the clock. Results
 * are read from the controller's fields, the objects' active flags, the store and the event trace,
 * which also shows the order and number of events. Timed sequences are checked two frames before
 * they are due and again when they are due.
 */
#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/game/gameplay/GameplayScene.h"

using game::GPController;
using namespace gameplay_test;

namespace {

using engine::flat;

TEST_F(GameplayTest, TheFirstFrameStartsTheClockAndHidesTheControls) {
  GPController& gp = enter(3);
  // Set to something other than 1 before the first frame, so that the check below proves the frame
  // itself resets it. The two controls are likewise built active.
  scene().clock().setTimeScale(0.5f);
  EXPECT_EQ(GPController::gpScript(scene()), &gp);
  EXPECT_EQ(gp.currentLevel, 3);
  frames(1);
  EXPECT_EQ(scene().clock().timeScale(), 1);
  EXPECT_FALSE(active("Joystick"));
  EXPECT_FALSE(active("FireBt"));
}

TEST_F(GameplayTest, TheLevelIsReadOnceWhenTheControllerIsCreated) {
  GPController& gp = enter(2);
  frames(1);
  // Changing the store after the controller exists must not move it to another level in mid-play.
  w.store.setInt("CurrentLevel", 4);
  frames(1);
  EXPECT_EQ(gp.currentLevel, 2);
}

// One row of progress: the level just won, and the stored lock and coins before and after. The
// lock rises by one only when the level equals it and is below 4, so level 3 with lock 3 gives 4,
// while level 2 with lock 3 stays at 3. A win adds 100 coins, held at INT_MAX: from INT_MAX - 50
// the sum would overflow, so the total ends at INT_MAX.
struct Completion {
  int level, lockBefore, coinsBefore;
  int lockAfter, coinsAfter;
};

class CompletionTest : public GameplayTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(CompletionTest, UnlocksOnlyTheNextOfTheHighestAndAlwaysPays) {
  const Completion& c = GetParam();
  // Both values are stored before enter() so that they are in place when the controller is
  // created.
  w.store.setInt("LevelLock", c.lockBefore);
  w.store.setInt("Coins", c.coinsBefore);
  GPController& gp = enter(c.level);
  frames(1);
  gp.LevelComplete();
  EXPECT_EQ(w.store.getInt("LevelLock"), c.lockAfter);
  EXPECT_EQ(w.store.getInt("Coins"), c.coinsAfter);
  EXPECT_EQ(scene().clock().timeScale(), 0);
  EXPECT_FALSE(gp.gameStart);
  EXPECT_TRUE(active("CompletePanel"));
  EXPECT_EQ(gp.coinsEarned->text(), "+100");
  EXPECT_EQ(gp.coinsTotal->text(), std::to_string(c.coinsAfter));
}

INSTANTIATE_TEST_SUITE_P(Progress, CompletionTest,
                         ::testing::Values(Completion{1, 1, 50, 2, 150},   // a fresh install's first level
                                           Completion{2, 3, 250, 3, 350},  // a replay unlocks nothing
                                           Completion{3, 3, 350, 4, 450},  // the last level opens
                                           Completion{4, 4, 450, 4, 550},  // nothing beyond level 4
                                           Completion{1, 4, 550, 4, 650},
                                           // the total stops at the largest integer
                                           Completion{2, 4, INT_MAX - 150, 4, INT_MAX - 50},
                                           Completion{2, 4, INT_MAX - 50, 4, INT_MAX},
                                           Completion{2, 4, INT_MAX, 4, INT_MAX}));

struct Leave {
  int level;
  // A pointer to member lets one test body call NextLevel, Restart or Home on the controller it
  // has built.
  void (GPController::*op)();
  int storedAfter;  // "CurrentLevel"
  int sceneAfter;
};

class LeaveTest : public GameplayTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveTest, LoadsTheNextSceneWithTheClockRunning) {
  const Leave& c = GetParam();
  GPController& gp = enter(c.level);
  frames(1);
  // Winning stops the clock, so the expectation of 1 after the operation shows that leaving starts
  // it again.
  gp.LevelComplete();
  (gp.*c.op)();
  EXPECT_EQ(scene().clock().timeScale(), 1);
  // The requested scene is in place after this frame. From here gp must not be used, because its
  // object belonged to the old scene.
  frames(1);
  EXPECT_EQ(scene().sceneIndex(), c.sceneAfter);
  EXPECT_EQ(w.store.getInt("CurrentLevel"), c.storedAfter);
  // The Controller is made in code and is not in the scene file, so its absence proves a reload
  // even when the scene index is the same. Floor does come from the gameplay scene's file.
  EXPECT_EQ(scene().find("Controller"), nullptr) << "the scene was loaded anew";
  EXPECT_EQ(scene().find("Floor") != nullptr, c.sceneAfter == kGameplay);
}

// After level 4, NextLevel wraps to level 1 and goes straight into gameplay; from levels 1 to 3 it
// stores the next level and opens the level select. Restart and Home leave the stored level as it
// was.
INSTANTIATE_TEST_SUITE_P(Progress, LeaveTest,
                         ::testing::Values(Leave{4, &GPController::NextLevel, 1, kGameplay},
                                           Leave{2, &GPController::NextLevel, 3, kLevelSelect},
                                           Leave{1, &GPController::NextLevel, 2, kLevelSelect},
                                           Leave{3, &GPController::NextLevel, 4, kLevelSelect},
                                           Leave{3, &GPController::Restart, 3, kGameplay},
                                           Leave{2, &GPController::Home, 2, kMenu}));

TEST_F(GameplayTest, ARestartedSceneReplaysTheSameLevel) {
  GPController& gp = enter(3);
  frames(1);
  gp.Restart();
  frames(1);
  // The reloaded scene has no controller yet, so build() makes a new one, which reads the level
  // from the store again.
  EXPECT_EQ(build().currentLevel, 3);
}

TEST_F(GameplayTest, PauseFreezesTheSceneAndResumeGoesOn) {
  GPController& gp = enter(1);
  frames(1);
  gp.PauseButton();
  EXPECT_EQ(scene().clock().timeScale(), 0);
  EXPECT_FALSE(gp.gameStart);
  EXPECT_TRUE(active("PausePanel"));
  gp.Resume();
  EXPECT_EQ(scene().clock().timeScale(), 1);
  EXPECT_TRUE(gp.gameStart);
  EXPECT_FALSE(active("PausePanel"));
}

struct FailReason {
  game::Failure why;
  const char* says;
};

class FailReasonTest : public GameplayTest, public ::testing::WithParamInterface<FailReason> {};

TEST_P(FailReasonTest, LevelFailFreezesTheSceneAndItsPanelSaysWhy) {
  GPController& gp = enter(1);
  frames(1);
  // Drops the lines written while the scene was set up, so the indexes below can only come from
  // LevelFail.
  w.trace.clearLines();
  gp.LevelFail(GetParam().why);
  EXPECT_EQ(scene().clock().timeScale(), 0);
  EXPECT_FALSE(gp.gameStart);
  EXPECT_TRUE(active("FailPanel"));
  // The reason is in place by the time the panel shows.
  long said = traceIndex("text", "value", GetParam().says);
  // Needed besides the order check: a missing text gives index -1, which would pass as earlier
  // than the panel.
  EXPECT_GE(said, 0);
  EXPECT_LT(said, traceIndex("active", "obj", "FailPanel"));
}

// The tests are named by index because texts such as "TIME'S UP!" contain characters that a test
// name may not have.
INSTANTIATE_TEST_SUITE_P(Reasons, FailReasonTest,
                         ::testing::Values(FailReason{game::Failure::Caught, "CAUGHT!"},
                                           FailReason{game::Failure::TimeUp, "TIME'S UP!"},
                                           FailReason{game::Failure::TooLate, "TOO LATE!"},
                                           FailReason{game::Failure::FailTrigger, "OUT!"}),
                         [](const auto& info) { return "Reason" + std::to_string(info.index); });

// A content binding or a script names the operation without a reason.
TEST_F(GameplayTest, LevelFailByNameShowsThePanelWithoutAReason) {
  GPController& gp = enter(1);
  frames(1);
  // Leaves a text behind so that the final check proves the operation clears it, rather than
  // finding a label that was empty from the start.
  gp.failReason->setText("stale");
  scene().callOperation(gp, "LevelFail");
  EXPECT_TRUE(w.log.errors().empty());
  EXPECT_EQ(scene().clock().timeScale(), 0);
  EXPECT_FALSE(gp.gameStart);
  EXPECT_TRUE(active("FailPanel"));
  EXPECT_EQ(gp.failReason->text(), "");
}

// ---- the opening of each level

struct Opening {
  int level;
  const char* view;
};

class OpeningTest : public GameplayTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(OpeningTest, PlacesTheTeacherWithTheOpeningViewAndLetsHerWalk) {
  const Opening& c = GetParam();
  GPController& gp = enter(c.level);
  frames(1);
  gp.PlayButton();
  std::string root = "Level" + std::to_string(c.level);
  engine::Transform& start = obj(root + "/TeacherPos").transform();
  EXPECT_TRUE(active(root));
  // Only the chosen level's root may be active, since each root carries its own route and markers.
  for (int l = 1; l <= 4; ++l) {
    if (l != c.level) {
      EXPECT_FALSE(active("Level" + std::to_string(l)));
    }
  }
  EXPECT_TRUE(teacher().activeSelf());
  // The agent stands her on the navmesh, a little above the floor.
  EXPECT_LT(glm::distance(flat(teacher().transform().position()), flat(start.position())), 1e-4f);
  // The dot product of two unit quaternions is 1 when they are equal, so this compares the whole
  // facing. Each level's start is turned by 90 degrees times its number, which keeps a wrong start
  // from passing.
  EXPECT_NEAR(glm::dot(teacher().transform().rotation(), start.rotation()), 1.0f, 1e-4f);
  EXPECT_EQ(texture("materials/teacher.json"), "textures/teacher.png");
  EXPECT_TRUE(view(c.view));
  EXPECT_FALSE(view("CCTV"));
  EXPECT_TRUE(agent().enabled());
  EXPECT_FALSE(active("Joystick"));
  run(1);
  // She has set off towards her first destination.
  engine::Vec3 goal = obj(root + "/Dest0").transform().position();
  // Start and Dest0 are 12 units apart, so after one second at speed 1 she must be nearer than
  // 11.5.
  EXPECT_LT(glm::distance(teacher().transform().position(), goal), glm::distance(start.position(), goal) - 0.5f);
  EXPECT_FALSE(active("Joystick"));
  EXPECT_EQ(animStates("WatchTv"), 0);
}

// Level 2 is left out because it opens with the television scene, which TvOpeningTest covers.
INSTANTIATE_TEST_SUITE_P(Levels, OpeningTest,
                         ::testing::Values(Opening{1, "MorningCam"}, Opening{3, "BathCam"}, Opening{4, "ScenaryCam"}));

class TvOpeningTest : public GameplayTest {
 protected:
  // Level 2 with play pressed; the teacher's place on pressing play.
  engine::Vec3 pressPlay() {
    GPController& gp = enter(2);
    frames(1);
    gp.PlayButton();
    return teacher().transform().position();
  }
  // Her position must still be the one she had on pressing play: with the agent disabled she may
  // not drift.
  void expectWatching(engine::Vec3 at) {
    EXPECT_FALSE(agent().enabled());
    EXPECT_TRUE(view("TvCam"));
    EXPECT_FALSE(view("CCTV"));
    EXPECT_FALSE(active("Joystick"));
    EXPECT_LT(glm::distance(teacher().transform().position(), at), 1e-4f);
  }
  void expectWalking() {
    EXPECT_TRUE(agent().enabled());
    EXPECT_FALSE(view("TvCam"));
    EXPECT_TRUE(view("CCTV"));
    EXPECT_TRUE(active("Joystick"));
    EXPECT_TRUE(active("FireBt"));
    EXPECT_EQ(animStates("Walk"), 1);
  }
};

TEST_F(TvOpeningTest, TheTeacherWatchesTelevisionFor3Point2Seconds) {
  engine::Vec3 at = pressPlay();
  EXPECT_EQ(animStates("WatchTv"), 1);
  EXPECT_EQ(texture("materials/tv.json"), "textures/tv-show.png");
  // Two frames are 0.04 s, so this stops at 3.16 s, still watching; the next two frames reach 3.2
  // s and she walks.
  run(3.2 - 2 * kFrame);
  expectWatching(at);
  run(2 * kFrame);
  expectWalking();
}

TEST_F(TvOpeningTest, APauseDelaysTheStartByItsLength) {
  engine::Vec3 at = pressPlay();
  GPController& gp = *GPController::gpScript(scene());
  run(1);
  gp.PauseButton();
  frames(100);  // two seconds with the clock stopped
  gp.Resume();
  // One second ran before the pause, so 2.16 s more again gives 3.16 s of running time. Had the
  // two paused seconds counted, she would be walking already.
  run(2.2 - 2 * kFrame);
  expectWatching(at);
  run(2 * kFrame);
  expectWalking();
}

// ---- the catch

class CatchTest : public GameplayTest {
 protected:
  // Level 1 under way with the teacher chasing a player within reach.
  GPController& chaseWithinReach() {
    // Sets up the two conditions of a catch, the caught flag and a player half a unit from the
    // teacher, then runs one frame in which the catch begins. The times in the tests count from
    // that frame.
    GPController& gp = enter(1);
    frames(1);
    gp.PlayButton();
    gp.ShowControlles();
    run(0.5);
    gp.caught = true;
    gp.player->transform().setPosition(teacher().transform().position() + engine::Vec3(0.5f, 0, 0));
    frames(1);
    return gp;
  }
};

TEST_F(CatchTest, StopsTheTeacherAfter2SecondsAndFailsTheLevelAfter5) {
  GPController& gp = chaseWithinReach();
  ASSERT_TRUE(gp.gameFailed);
  EXPECT_FALSE(active("Joystick"));
  EXPECT_TRUE(view("FullCam"));
  EXPECT_FALSE(view("CCTV"));
  // At 1.96 s she is still chasing. The next two frames reach 2 s, when she stops and PlayerCaught
  // appears, and three more seconds make the 5 s at which the level fails.
  run(2 - 2 * kFrame);
  EXPECT_TRUE(agent().enabled());
  EXPECT_FALSE(active("PlayerCaught"));
  run(2 * kFrame);
  EXPECT_FALSE(agent().enabled());
  EXPECT_TRUE(active("PlayerCaught"));
  EXPECT_EQ(animStates("Catch"), 1);
  EXPECT_TRUE(gp.caught);
  run(3);
  EXPECT_FALSE(gp.caught);
  EXPECT_TRUE(active("FailPanel"));
  EXPECT_EQ(scene().clock().timeScale(), 0);
}

// From the frame the catch begins the task button and the carried item's
// icon stay away, even when the player stands in a task trigger.
TEST_F(CatchTest, HidesTheTaskButtonAndTheCarriedIconToTheEnd) {
  GPController& gp = enter(1);
  gp.carriedIcons = &makeObject("Carried", true);
  frames(1);
  gp.PlayButton();
  gp.ShowControlles();
  engine::Object& spot = makeObject("NeedleSpot", true, {2, 0, 2});
  gp.offerTask(spot);
  // Proves that an offer does show the button before the catch; without it the later checks could
  // pass for a spot that is never accepted.
  ASSERT_TRUE(gp.taskBt->activeSelf());
  gp.caught = true;
  gp.player->transform().setPosition(teacher().transform().position() + engine::Vec3(0.5f, 0, 0));
  frames(1);
  ASSERT_TRUE(gp.gameFailed);
  EXPECT_FALSE(gp.taskBt->activeSelf());
  EXPECT_FALSE(gp.carriedIcons->activeSelf());
  for (int i = 0; i < 6; ++i) {
    run(1);
    // The offer is repeated after each run, since a single one would not show that the button
    // stays hidden through every stage, including after the fail panel.
    gp.offerTask(spot);
    EXPECT_FALSE(gp.taskBt->activeSelf()) << "after " << i + 1 << " s";
  }
  EXPECT_TRUE(active("FailPanel"));
  EXPECT_FALSE(gp.carriedIcons->activeSelf());
}

TEST_F(CatchTest, RunsAtMostOncePerScene) {
  GPController& gp = chaseWithinReach();
  run(5.1);
  ASSERT_TRUE(active("FailPanel"));
  // Reached again with the clock running: no second catch.
  scene().clock().setTimeScale(1);
  // The first catch disabled the agent, so it is enabled again to restore the conditions of a
  // chase.
  agent().setEnabled(true);
  gp.caught = true;
  gp.player->transform().setPosition(teacher().transform().position() + engine::Vec3(0.5f, 0, 0));
  // Longer than the 5 s a whole catch takes, so a second one would have time to raise both counts
  // to 2.
  run(6);
  EXPECT_EQ(animStates("Catch"), 1);
  EXPECT_EQ(activations("FailPanel"), 1);
}

// ---- the ad service

struct AdRequest {
  // A plain function pointer, which a lambda without captures converts to; this lets LevelFail,
  // which takes a reason, share the table with operations that take none.
  void (*op)(GPController&);
  const char* panel;
  const char* net;
  const char* adOp;
  const char* slot;
};

class AdRequestTest : public GameplayTest, public ::testing::WithParamInterface<AdRequest> {};

TEST_P(AdRequestTest, AsksOnceAfterTheClockAndThePanel) {
  const AdRequest& c = GetParam();
  // Has to come before enter(), because the service is created in the scene that is open first and
  // carried over the load.
  addAdService();
  GPController& gp = enter(1);
  run(1);  // the first interstitial load has found nothing; Ludex is ready
  w.trace.clearLines();
  c.op(gp);
  long clock = traceIndex("timescale", "value", 0);
  long panel = traceIndex("active", "obj", c.panel);
  long ad = -1;
  int asks = 0;
  for (size_t i = 0; i < w.trace.lines().size(); ++i) {
    auto j = nlohmann::json::parse(w.trace.lines()[i]);
    if (j["ev"] == "ad" && j["net"] == c.net && j["op"] == c.adOp && j["slot"] == c.slot) {
      // Keeps the first matching line for the order check, while asks goes on counting to reveal a
      // repeated request.
      if (ad < 0) ad = static_cast<long>(i);
      ++asks;
    }
  }
  EXPECT_EQ(asks, 1);
  // The order checks catch a missing panel or request, as -1 cannot be greater than a found index.
  // A missing clock line would slip through them, so it is tested by itself.
  EXPECT_GE(clock, 0);
  EXPECT_LT(clock, panel);
  EXPECT_LT(panel, ad);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdRequestTest,
                         ::testing::Values(AdRequest{[](GPController& gp) { gp.PauseButton(); }, "PausePanel", "admob",
                                                     "load", "interstitial"},
                                           AdRequest{[](GPController& gp) { gp.LevelFail(game::Failure::Caught); },
                                                     "FailPanel", "admob", "load", "interstitial"},
                                           AdRequest{[](GPController& gp) { gp.LevelComplete(); }, "CompletePanel",
                                                     "ludex", "show", "default"}));

// ---- a gameplay scene started straight away, on a fresh data directory

class FreshStartTest : public GameplayTest {
 protected:
  // The directory must exist before the base class opens the store, and no member of this class is
  // constructed by then. That is why freshDir() and dir_ are static.
  FreshStartTest() : GameplayTest(freshDir()) {}
  ~FreshStartTest() override { std::filesystem::remove_all(dir_); }
  static std::string freshDir() {
    std::string d = std::string(PH_BINARY_DIR) + "/gameplay-fresh-" + std::to_string(getpid());
    // Clears what an earlier test of the same process may have left, so the store starts empty.
    // The process id in the name keeps test processes running side by side apart.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    dir_ = d;
    return d;
  }
  int linesContaining(std::string_view text) {
    int n = 0;
    // Adds 1 for each line that contains the text, however often it occurs within the line.
    for (auto& l : w.log.lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  static inline std::string dir_;
};

TEST_F(FreshStartTest, AStoredLevelOutsideTheGamePlaysLevel1WithOneLogLine) {
  ASSERT_TRUE(w.store.persistent());
  // Loads the scene directly instead of through enter(), which would store a level. The controller
  // therefore reads 0, outside 1 to 4, and falls back to level 1.
  scene().loadNow(kGameplay);
  GPController& gp = build();
  frames(1);
  EXPECT_EQ(gp.currentLevel, 1);
  EXPECT_EQ(linesContaining("stored level 0"), 1);
  gp.PlayButton();
  EXPECT_TRUE(active("Level1"));
  EXPECT_TRUE(view("MorningCam"));
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(FreshStartTest, WithNoAdServiceTheAdRequestsOnlyLog) {
  scene().loadNow(kGameplay);
  GPController& gp = build();
  frames(1);
  size_t before = w.log.lines().size();
  gp.PauseButton();
  gp.LevelFail(game::Failure::TooLate);
  gp.LevelComplete();
  // Pausing, failing and winning each make one ad request, so with no service the log grows by
  // exactly three lines, none of them an error.
  EXPECT_EQ(w.log.lines().size(), before + 3);
  EXPECT_TRUE(w.log.errors().empty());
  EXPECT_TRUE(active("CompletePanel"));
  EXPECT_EQ(w.store.getInt("Coins"), 150);  // the first coins and the win's
}

}  // namespace
