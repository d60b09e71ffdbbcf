/*
 * Steps a marker through frames and checks when its blinking behaviour shows or hides the mesh.
 * The fixture builds the marker, and visibleAt advances the shared scene clock before reading the
 * renderer's enabled flag. That clock only runs forward, so the times asked for within a test must
 * rise.
 */
#include <gtest/gtest.h>

#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "game/GameTypes.h"
#include "game/behaviours/Indication.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class IndicationTest : public ::testing::Test {
 protected:
  IndicationTest() {
    engine::MeshRenderer::registerType(w.types);
    game::registerGameTypes(w.types);
    w.log.setEcho(false);
    auto& o = w.scene->createObject("Marker");
    mesh = &o.addComponent<engine::MeshRenderer>();
    o.addComponent<game::Indication>();
  }
  // Runs frames until the scene clock reaches `t`; whether the mesh shows.
  bool visibleAt(double t) {
    while (w.scene->clock().time() + 1e-9 < t) w.scene->frame(kFrame);
    return mesh->enabled();
  }
  engine::Run w{PH_TEST_DATA, ""};
  engine::MeshRenderer* mesh = nullptr;
};

// The blink starts in the first frame (1/60 s) and switches every 0.5 s.
TEST_F(IndicationTest, VisibleThenHiddenThenVisibleAgain) {
  struct Case {
    double t;
    bool visible;
  };
  const double first = kFrame;
  for (Case c : {Case{first, true}, Case{first + 0.45, true}, Case{first + 0.5, false}, Case{first + 0.95, false},
                 Case{first + 1.0, true}, Case{first + 1.5, false}})
    EXPECT_EQ(visibleAt(c.t), c.visible) << "at " << c.t;
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(IndicationTest, StandsStillWhileTheClockIsStopped) {
  ASSERT_TRUE(visibleAt(0.2));
  w.scene->clock().setTimeScale(0);
  // A counted loop is needed here: visibleAt would wait forever for a later time on a stopped
  // clock.
  for (int i = 0; i < 120; ++i) w.scene->frame(kFrame);
  EXPECT_TRUE(mesh->enabled());
  w.scene->clock().setTimeScale(1);
  // The 2 s of stopped frames do not count, so the first switch still falls at 1/60 + 0.5 s of
  // game time.
  EXPECT_FALSE(visibleAt(kFrame + 0.5));
}

}  // namespace
