// What tells the player she sees him, read without colour or sound: the
// sight line turns thick and dashed, not only red; and the pad rumbles only
// while the Vibration setting is on.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "engine/store/Store.h"
#include "game/GameWorld.h"
#include "game/teacher/SeenCue.h"
#include "game/teacher/SightLine.h"

namespace {

TEST(SeenWithoutColour, TheSightLineIsThickAndDashedWhileItMeetsHim) {
  engine::Run w{PH_SOURCE_CONTENT, ""};
  testworld::prepareGame(w);
  engine::Object& bar = w.scene->createObject("SightLine");
  auto& renderer = bar.addComponent<engine::MeshRenderer>();
  engine::Object& dashes = w.scene->createObject("Dashes", &bar);
  dashes.setActive(false);
  auto& line = bar.addComponent<game::SightLine>();
  line.width = 0.05f;
  line.seenWidth = 0.14f;
  line.dashes = &dashes;
  struct Case {
    bool onPlayer;
    float thickness;
  };
  for (Case c : {Case{true, 0.14f}, Case{false, 0.05f}, Case{true, 0.14f}}) {
    SCOPED_TRACE(c.onPlayer ? "on him" : "on a wall");
    line.show(4.0f, c.onPlayer);
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, c.thickness);
    EXPECT_FLOAT_EQ(bar.transform().localScale().z, 4.0f);
    EXPECT_EQ(dashes.activeSelf(), c.onPlayer);
    EXPECT_EQ(renderer.enabled(), !c.onPlayer) << "the whole bar gives way to its dashes";
  }
}

TEST(SeenWithoutColour, ThePadRumblesOnlyWithVibrationOn) {
  for (int vibration : {-1, 1, 0}) {  // -1: never chosen
    SCOPED_TRACE(vibration);
    engine::Run w{PH_SOURCE_CONTENT, ""};
    testworld::prepareGame(w);
    if (vibration >= 0) w.store.setInt("Vibration", vibration);
    engine::Object& o = w.scene->createObject("SeenCue");
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    o.addComponent<game::SeenCue>().show();
    EXPECT_EQ(w.scene->input().takeRumble().has_value(), vibration != 0);
  }
}

}  // namespace
