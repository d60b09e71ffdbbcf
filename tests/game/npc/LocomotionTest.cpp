/*
 * Checks how an NPC turns, picks its movement animation, obeys use commands and draws its debug
 * overlay. The tests call the AI's methods directly, step the scene, and compare its fields with
 * what the Animator, the audio trace or the debug drawing shows. Most effects of a move order
 * appear at the NPC's next pass rather than in the call, so the tests step time before they look.
 */
#include "NpcWorld.h"

#include <algorithm>

#include "engine/core/DebugDraw.h"

namespace {

using npctest::NpcWorld;

class LocomotionTest : public NpcWorld {
 protected:
  // Far beyond the attack range of 30, so no NPC here takes the player as a target by itself.
  LocomotionTest() { player->transform().setPosition({0, 0, -100}); }
  game::AI& still(engine::Vec3 at = {2, 0, 3}) {
    auto& ai = npc("Still", at, [](game::AI& a) { a.standWatch = true; });
    seconds(0.5f);
    return ai;
  }
  int animState(game::AI& ai) { return ai.AnimatorComponent->getInteger("AnimState"); }
};

TEST_F(LocomotionTest, ATurnAlongAWorldAxisEndsAtOnce) {
  auto& ai = still();
  engine::Vec3 p = ai.transform().position();
  // The third argument is the length of the turn in seconds. The height of 1 in the second call
  // shows that the axis check looks at the horizontal way alone.
  ai.startRotateTowards(p + engine::Vec3(5, 0, 0), 20, 2, false);
  EXPECT_FALSE(ai.turning);
  ai.startRotateTowards(p + engine::Vec3(0, 1, 5), 20, 2, false);
  EXPECT_FALSE(ai.turning);
  // Off the axes the turn goes on for its whole time, even once it faces.
  ai.startRotateTowards(p + engine::Vec3(5, 0, 5), 20, 2, false);
  EXPECT_TRUE(ai.turning);
  seconds(1.9f);
  EXPECT_TRUE(ai.turning);
  EXPECT_NEAR(ai.transform().eulerAngles().y, 45, 0.5f);
  seconds(0.2f);
  EXPECT_FALSE(ai.turning);
}

TEST_F(LocomotionTest, CancelRotateEndsATurnAndIsCleared) {
  auto& ai = still();
  engine::Vec3 p = ai.transform().position();
  // A request raised beforehand ends the turn inside the call and is used up by it.
  ai.cancelRotate = true;
  ai.startRotateTowards(p + engine::Vec3(5, 0, 5), 20, 2, false);
  EXPECT_FALSE(ai.turning);
  EXPECT_FALSE(ai.cancelRotate);
  EXPECT_TRUE(ai.agent->isStopped()) << "the turn stopped the agent first";
  ai.startRotateTowards(p + engine::Vec3(-5, 0, 5), 1, 2, false);
  frames(3);
  ASSERT_TRUE(ai.turning);
  // A move order has to end a running turn within a frame. It must also leave cancelRotate
  // lowered, or the next turn would end at once like the first one above.
  ai.GoToPosition(p, false);
  frames(1);
  EXPECT_FALSE(ai.turning);
  EXPECT_FALSE(ai.cancelRotate);
}

TEST_F(LocomotionTest, SpeedPicksTheAnimationAndStepRhythm) {
  auto& ai = npc("Mover", {2, 0, 3}, [](game::AI& a) {
    a.standWatch = true;
    a.walkStepTime = 0.6f;
    a.runStepTime = 0.3f;
  });
  seconds(0.5f);
  EXPECT_EQ(animState(ai), 0);
  EXPECT_EQ(ai.stepInterval, -1);
  // Home far away: it walks there; an ordered move runs.
  ai.GoToPosition({2, 0, 15}, false);
  // Longer than the 0.3 s between passes, so at least one pass has seen the new order.
  seconds(0.4f);
  EXPECT_EQ(animState(ai), 1);
  EXPECT_FLOAT_EQ(ai.stepInterval, 0.6f);
  ai.GoToPosition({2, 0, -15}, true);
  seconds(0.4f);
  EXPECT_EQ(animState(ai), 2);
  EXPECT_FLOAT_EQ(ai.stepInterval, 0.3f);
}

TEST_F(LocomotionTest, TheModelSwingsToItsMovingYawInASixthOfASecond) {
  auto& ai = npc("Swinger", {2, 0, 3}, [this](game::AI& a) {
    a.standWatch = true;
    a.movingYaw = 30;
    // The model is a child of the NPC, so the swing shows in its local angle and leaves the NPC's
    // own heading alone.
    auto& model = scene.createObject("Model", &a.object());
    a.objectWithAnims = &model;
    model.addComponent<engine::Animator>().controller = {npctest::kController};
  });
  seconds(0.5f);
  EXPECT_EQ(ai.yawAmt, 0);
  ai.GoToPosition({2, 0, 15}, false);
  int frame = 0;
  while (ai.stepInterval <= 0 && frame++ < 60) frames(1);
  // A positive stepInterval marks the start of movement. A sixth of a second is 10 frames, so the
  // yaw is nearly 30 after 10 and exactly 30 after one more.
  ASSERT_GT(ai.stepInterval, 0);
  frames(10);
  EXPECT_GT(ai.yawAmt, 29.0f);
  frames(1);
  EXPECT_FLOAT_EQ(ai.yawAmt, 30);
  EXPECT_NEAR(ai.objectWithAnims->transform().localEulerAngles().y, 30, 1e-3f);
}

// Follow toggles and the joke of many quick uses.
class CommandTest : public LocomotionTest {
 protected:
  game::AI& buddy(int faction = 1, bool onUse = true) {
    auto& ai = npc("Buddy", {2, 0, 3}, [=](game::AI& a) {
      a.standWatch = true;
      a.factionNum = faction;
      a.followOnUse = onUse;
      a.jokeFx = {npctest::kLine};
    });
    seconds(1);
    return ai;
  }
  int jokes() {
    auto lines = w.trace.lines("audio");
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("\"play\"") != std::string::npos && l.find("line.wav") != std::string::npos;
    }));
  }
};

TEST_F(CommandTest, TheThirtyFourthQuickUsePlaysAJoke) {
  auto& ai = buddy();
  for (int i = 1; i <= 33; ++i) {
    ai.CommandNPC();
    frames(6);
  }
  EXPECT_EQ(jokes(), 0);
  EXPECT_EQ(ai.jokeCount, 33);
  ai.CommandNPC();
  EXPECT_EQ(jokes(), 1);
  EXPECT_EQ(ai.jokeCount, 0);
  // A slow use starts the count again.
  seconds(0.6f);
  ai.CommandNPC();
  EXPECT_EQ(ai.jokeCount, 1);
}

TEST_F(CommandTest, OnlyTheFirstOfTwoQuickUsesToggles) {
  auto& ai = buddy();
  ai.CommandNPC();
  EXPECT_TRUE(ai.followPlayer);
  seconds(0.3f);
  ai.CommandNPC();
  EXPECT_TRUE(ai.followPlayer);
  EXPECT_EQ(ai.jokeCount, 2);
  seconds(0.3f);
  engine::Vec3 here = ai.transform().position();
  ai.CommandNPC();
  EXPECT_FALSE(ai.followPlayer);
  EXPECT_EQ(ai.startPosition, here) << "it stays where it stands";
}

TEST_F(CommandTest, FoesAndNpcsNotFollowingOnUseIgnoreCommands) {
  for (auto [faction, onUse] : {std::pair{2, true}, std::pair{1, false}}) {
    auto& ai = buddy(faction, onUse);
    // 40 uses are more than the 34 that would bring a joke, so a command that was counted would
    // show.
    for (int i = 0; i < 40; ++i) {
      ai.CommandNPC();
      frames(3);
    }
    EXPECT_FALSE(ai.followPlayer);
    EXPECT_EQ(ai.jokeCount, 0);
    EXPECT_EQ(jokes(), 0);
    scene.destroy(ai.object());
    frames(1);
  }
}

TEST_F(LocomotionTest, TheOverlayShowsTheSightLineRedWhenBlocked) {
  auto& ai = still({0, 0, 0});
  engine::DebugDraw g;
  ai.drawGizmos(g);
  EXPECT_TRUE(g.spheres().empty()) << "drawn only when asked for";
  ai.drawDebugGizmos = true;
  ai.lastVisibleTargetPosition = ai.eyePoint() + engine::Vec3(0, 0, 6);
  ai.drawGizmos(g);
  ASSERT_EQ(g.spheres().size(), 6u);
  ASSERT_EQ(g.lines().size(), 1u) << "no target, no aim line";
  EXPECT_EQ(g.lines()[0].colour, engine::DebugDraw::kGreen);
  EXPECT_EQ(g.spheres()[2].centre, ai.lastVisibleTargetPosition);
  // wall() syncs the physics itself, so the sight ray meets the box although no frame runs before
  // the next drawing.
  wall("Wall", ai.eyePoint() + engine::Vec3(0, 0, 3), {2, 2, 0.2f});
  g.clear();
  ai.target = player;
  ai.drawGizmos(g);
  ASSERT_EQ(g.lines().size(), 2u);
  EXPECT_EQ(g.lines()[0].colour, engine::DebugDraw::kRed);
  EXPECT_EQ(g.lines()[1].colour, engine::DebugDraw::kYellow);
  ASSERT_EQ(g.labels().size(), 1u);
}

TEST_F(LocomotionTest, WhileDebugDrawingIsShownEachFrameHoldsOneOverlayPerAskingNpc) {
  auto& ai = still({0, 0, 0});
  npc("Quiet", {4, 0, 0}, [](game::AI& a) { a.standWatch = true; });
  auto& draw = scene.runState<engine::DebugDraw>();
  ai.drawDebugGizmos = true;
  frames(2);
  EXPECT_TRUE(draw.spheres().empty()) << "nothing while hidden";
  draw.setShown(true);
  frames(3);
  // Three frames were drawn while shown. Without clearing between frames there would be 18
  // spheres, and 12 if the quiet NPC drew too.
  EXPECT_EQ(draw.spheres().size(), 6u) << "the last frame's overlay only, of the NPC that asks for it";
  ASSERT_EQ(draw.labels().size(), 1u);
  EXPECT_EQ(draw.labels()[0].text, "Still: watch");
}

}  // namespace
