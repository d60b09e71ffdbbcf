/*
 * Presses "Fire" in the real level scenes and checks what one press does: open a door, pick an
 * item up, or play the prank at the item's use spot. stepInto() writes by hand the state that
 * walking into a trigger leaves in GPController, and fire() then runs frames so that the game
 * itself reacts. The order matters: play() enters the level, stepInto() sets up a spot, and fire()
 * acts on it. A prank takes two such rounds, because the first sets the picked flag that the
 * second depends on.
 */
#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/TaskLabel.h"
#include "tests/game/gameplay/GameplayScene.h"

using game::GPController;
using namespace gameplay_test;

namespace {

class PerformTaskTest : public GameplayTest {
 protected:
  // Enters the level and runs one frame before the two button calls, so they act on a scene that
  // has already been updated once.
  GPController& play(int level) {
    GPController& gp = enter(level);
    frames(1);
    gp.PlayButton();
    gp.ShowControlles();
    return gp;
  }
  // A trigger spot as the player's trigger reaction leaves it: remembered
  // in doorObj or otherObj, its in-range flag set and the task button shown.
  engine::Object& stepInto(GPController& gp, const std::string& name, const char* tag, bool GPController::*flag) {
    // Only the openDoor flag leads to doorObj; any other flag leads to otherObj. A door and an
    // item can therefore be remembered side by side, while a second item spot takes the place of
    // the first.
    engine::Object& spot = makeObject(name, true, {2, 0, 2});
    spot.setTag(tag);
    (flag == &GPController::openDoor ? gp.doorObj : gp.otherObj) = &spot;
    gp.*flag = true;
    gp.taskBt->setActive(true);
    return spot;
  }
  // A press of "Fire" and the frame after it, when the finger is up again.
  void fire() {
    scene().input().press("Fire");
    frames(2);
  }
  bool marker(int level) { return active("Level" + std::to_string(level) + "/UseArea/Marker"); }
};

// A door and an item spot entered together, in either order: the first
// press opens the door and retags only it, the item's button stays offered,
// and the second press picks the item up and leaves the door alone.
class DoorAndItemTest : public PerformTaskTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DoorAndItemTest, TheDoorOpensFirstAndTheItemWaitsForTheNextPress) {
  GPController& gp = play(1);
  const bool itemFirst = GetParam();
  // A pointer, because the spot is made before or after the door depending on the parameter.
  engine::Object* needleSpot = nullptr;
  if (itemFirst) needleSpot = &stepInto(gp, "NeedleSpot", "Needle", &GPController::inNeedle);
  engine::Object& door = stepInto(gp, "Door", "Door", &GPController::openDoor);
  if (!itemFirst) needleSpot = &stepInto(gp, "NeedleSpot", "Needle", &GPController::inNeedle);
  door.addComponent<game::TaskLabel>().label = "OPEN";
  needleSpot->addComponent<game::TaskLabel>().label = "PICK UP";
  // stepInto() does not touch the label, so this call puts the door's text on the button in both
  // orders, ready for the check before the first press.
  gp.offerTask(door);
  engine::Object& leaf = makeObject("Leaf", false, {0, 0, 0}, &door);
  auto& swing = leaf.addComponent<engine::Animator>();
  swing.controller = {"door.controller.json"};
  // The animator starts switched off, so finding it enabled after the press shows that the press
  // started the swing.
  swing.setEnabled(false);
  leaf.setActive(true);
  EXPECT_EQ(gp.taskLabel->text(), "OPEN");
  fire();
  EXPECT_TRUE(swing.enabled());
  EXPECT_FALSE(gp.openDoor);
  EXPECT_TRUE(gp.inNeedle) << "the item waits for the next press";
  EXPECT_FALSE(gp.needlePicked);
  EXPECT_TRUE(needleSpot->activeSelf());
  EXPECT_TRUE(gp.taskBt->activeSelf()) << "the item's press is still there to make";
  EXPECT_EQ(gp.taskLabel->text(), "PICK UP");
  EXPECT_EQ(door.tag(), "Untagged");
  EXPECT_EQ(needleSpot->tag(), "Needle");
  EXPECT_EQ(played("DoorSound"), 1);

  fire();
  EXPECT_TRUE(gp.needlePicked);
  EXPECT_FALSE(needleSpot->activeSelf());
  EXPECT_TRUE(door.activeSelf()) << "the door stays where it is";
  EXPECT_FALSE(gp.taskBt->activeSelf());
  // Still 1 after two presses: the second one did not open the door again.
  EXPECT_EQ(played("DoorSound"), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, DoorAndItemTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ItemFirst" : "DoorFirst"; });

// Leaving a trigger clears the in-range flag, but otherObj still points at the spot. The press
// therefore retags the spot, yet with no flag set it picks nothing up.
TEST_F(PerformTaskTest, FireOutsideEveryTriggerRetagsTheLastOne) {
  GPController& gp = play(1);
  engine::Object& spot = stepInto(gp, "NeedleSpot", "Needle", &GPController::inNeedle);
  gp.inNeedle = false;  // the player walked out again
  fire();
  EXPECT_EQ(spot.tag(), "Untagged");
  EXPECT_TRUE(spot.activeSelf());
  EXPECT_FALSE(gp.needlePicked);
  EXPECT_FALSE(gp.taskBt->activeSelf());
  EXPECT_FALSE(marker(1));
}

// The test sets neither doorObj nor otherObj, so the press has no spot to work on and must get by
// without logging an error.
TEST_F(PerformTaskTest, FireWithNothingEnteredOnlyHidesTheTaskButton) {
  GPController& gp = play(1);
  gp.taskBt->setActive(true);
  fire();
  EXPECT_FALSE(gp.taskBt->activeSelf());
  EXPECT_TRUE(w.log.errors().empty());
}

// One row for each item. The pointers to members let a single test body read and check the flags
// that belong to that item.
struct ItemCase {
  int level;
  const char* tag;
  bool GPController::*inRange;
  bool GPController::*picked;
  const char* prop;
  const char* hint;
  bool keptInHand;  // the prop and the holder stay shown after the prank
};

class ItemTest : public PerformTaskTest, public ::testing::WithParamInterface<ItemCase> {
 protected:
  // The use spot of each item with the children its prank shows.
  engine::Object& makeUseSpot(GPController& gp, const ItemCase& c) {
    // The use spot has the same tag and in-range flag as the pick-up spot. What makes the second
    // press a prank is the picked flag set by the first.
    engine::Object& spot = stepInto(gp, std::string(c.tag) + "Use", c.tag, c.inRange);
    makeObject("Broken", false, {0, 0, 0}, &spot);
    makeObject("Bottle", false, {0, 0, 0}, &spot);
    return spot;
  }
};

// The first press takes the item and shows the level's marker; the second completes the task and
// hides the marker again.
TEST_P(ItemTest, PickUpThenPrank) {
  const ItemCase& c = GetParam();
  GPController& gp = play(c.level);
  engine::Object& pickUp = stepInto(gp, std::string(c.tag) + "PickUp", c.tag, c.inRange);
  fire();
  EXPECT_FALSE(pickUp.activeSelf());
  EXPECT_EQ(pickUp.tag(), "Untagged");
  EXPECT_TRUE(active("Knife"));
  EXPECT_TRUE(active(c.prop));
  EXPECT_TRUE(gp.*c.picked);
  EXPECT_FALSE(gp.*c.inRange);
  EXPECT_TRUE(marker(c.level));
  EXPECT_FALSE(gp.taskBt->activeSelf());
  EXPECT_FALSE(gp.taskCompleted);
  std::string area = "Level" + std::to_string(c.level) + "/UseArea";
  // Of the four items only the shampoo leaves the use area's box collider enabled after the
  // pick-up; for the others it must be off.
  EXPECT_EQ(obj(area).get<engine::BoxCollider>().enabled(), std::string(c.tag) == "Shampoo");

  // Needed before the second press: it replaces the hidden pick-up spot in otherObj, sets the
  // in-range flag that the first press cleared, and shows the button again.
  engine::Object& use = makeUseSpot(gp, c);
  fire();
  EXPECT_TRUE(gp.taskCompleted);
  EXPECT_EQ(gp.objectiveText->text(), c.hint);
  EXPECT_FALSE(marker(c.level));
  EXPECT_FALSE(gp.*c.inRange);
  EXPECT_EQ(use.tag(), "Untagged");
  EXPECT_FALSE(gp.taskBt->activeSelf());
  // True only in the hammer's row; the other three props vanish from the hand with the prank.
  EXPECT_EQ(active("Knife"), c.keptInHand);
  EXPECT_EQ(active(c.prop), c.keptInHand);
  EXPECT_TRUE(w.log.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemTest,
    ::testing::Values(ItemCase{1, "Needle", &GPController::inNeedle, &GPController::needlePicked, "Needle",
                               "Run out before Vorna comes", false},
                      ItemCase{2, "Hammer", &GPController::inHammer, &GPController::hammerPicked, "Hammer",
                               "Run out before Vorna comes", true},
                      ItemCase{3, "Shampoo", &GPController::inShampoo, &GPController::shampooPicked, "Shampoo",
                               "Run out before Vorna comes", false},
                      ItemCase{4, "Scissor", &GPController::inScissor, &GPController::scissorPicked, "Scissor",
                               "Vorna is coming, Run out before she catch you", false}),
    [](const auto& info) { return std::string(info.param.tag); });

class PrankTest : public PerformTaskTest {
 protected:
  // Level `level` with its item carried and the player at its use spot.
  engine::Object& atUseSpot(int level, const char* tag, bool GPController::*inRange) {
    // Stops one press short of the prank, so that a test can look at the scene before its own
    // fire() and compare it afterwards.
    GPController& gp = play(level);
    stepInto(gp, "PickUp", tag, inRange);
    fire();
    engine::Object& use = stepInto(gp, "Use", tag, inRange);
    // Both children start hidden, so whichever is shown later was shown by the prank: "First" by
    // the hammer, "Bottle" by the shampoo.
    makeObject("First", false, {0, 0, 0}, &use);
    makeObject("Bottle", false, {0, 0, 0}, &use);
    return use;
  }
};

TEST_F(PrankTest, TheNeedleLiesOnTheSofa) {
  atUseSpot(1, "Needle", &GPController::inNeedle);
  EXPECT_FALSE(active("SofaNeedle"));
  fire();
  EXPECT_TRUE(active("SofaNeedle"));
}

TEST_F(PrankTest, TheHammerBreaksTheTelevision) {
  engine::Object& use = atUseSpot(2, "Hammer", &GPController::inHammer);
  fire();
  EXPECT_EQ(played("BreakSound"), 1);
  EXPECT_EQ(texture("materials/tv.json"), "textures/tv-broke.png");
  // The broken picture is set for the running scene alone. The shared material must stay without
  // it, or the change would outlive this level.
  EXPECT_EQ(sharedTexture("materials/tv.json"), "") << "the next scene loads the television whole";
  EXPECT_TRUE(use.child("First").activeSelf());
  EXPECT_FALSE(use.child("Bottle").activeSelf());
}

TEST_F(PrankTest, TheShampooGetsItsBottle) {
  engine::Object& use = atUseSpot(3, "Shampoo", &GPController::inShampoo);
  fire();
  EXPECT_TRUE(use.child("Bottle").activeSelf());
  EXPECT_FALSE(use.child("First").activeSelf());
}

TEST_F(PrankTest, TheCutDressFallsUnderPhysics) {
  atUseSpot(4, "Scissor", &GPController::inScissor);
  engine::Object& dress = obj("Dress");
  // The dress must have no body yet, or the height measured below would already be that of a
  // falling object.
  ASSERT_EQ(dress.getComponent<engine::Rigidbody>(), nullptr);
  run(0.5);
  float hanging = dress.transform().position().y;
  fire();
  int colliders = 0, bodies = 0;
  // Goes through the whole component list instead of asking for one by type, so a collider or body
  // added twice would be noticed.
  for (auto& comp : dress.components()) {
    if (auto* m = dynamic_cast<engine::MeshCollider*>(comp.get())) {
      ++colliders;
      EXPECT_TRUE(m->convex);
    }
    bodies += dynamic_cast<engine::Rigidbody*>(comp.get()) != nullptr;
  }
  EXPECT_EQ(colliders, 1);
  EXPECT_EQ(bodies, 1);
  run(0.5);
  // At ordinary earth gravity, half a second of free fall covers about 1.2, so a drop of more than
  // 0.5 leaves room for a slow start.
  EXPECT_LT(dress.transform().position().y, hanging - 0.5f);
  EXPECT_TRUE(w.log.errors().empty());
}

}  // namespace
