// Captions on the game's own gameplay scene: every sound of the content that
// tells the player something puts its words up in the frame it starts, and
// no other sound does; a caption stays as long as its sound and at least
// 1.5 s, the newer one replaces it, and the countdown tells its last ten
// seconds. Whether captions are on when the player never chose follows the
// sound: on while it is muted or the effects are at 0.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/Run.h"
#include "engine/store/Store.h"
#include "game/GameWorld.h"
#include "game/gameplay/GPController.h"
#include "game/ui/Captions.h"
#include "game/ui/Settings.h"
#include "game/ui/Timer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Every clip the gameplay scene plays, against what it says to a player who
// cannot hear it; "" for the sounds that tell nothing.
const std::map<std::string, std::string> kMeaning{{"sounds/goodMorning.ogg", "Good morning!"},
                                                  {"sounds/moan.ogg", "Ouch! Aaaah!"},
                                                  {"sounds/door.ogg", "[door opens]"},
                                                  {"sounds/break.ogg", "[TV breaks]"},
                                                  {"sounds/sting.ogg", "[she sees you!]"},
                                                  {"sounds/tap.ogg", ""},
                                                  {"sounds/typing.ogg", ""},
                                                  {"sounds/teacherStep.ogg", ""},
                                                  {"sounds/playerStep.ogg", ""},
                                                  // The stars it chimes for show on the panel as it plays.
                                                  {"sounds/star.ogg", ""}};

class CaptionsTest : public ::testing::Test {
 protected:
  void load(bool captions) {
    testworld::prepareGame(w);
    w.store.setInt("CurrentLevel", 1);
    w.store.setInt("Captions", captions);
    scene().loadNow(2);
    w.run(0.1, kFrame);
    w.trace.captureLines(true);
  }
  engine::Scene& scene() { return *w.scene; }
  game::Captions& captions() { return scene().findPath("HudCanvas/CaptionLine")->get<game::Captions>(); }
  // The captions traced since the last call.
  std::vector<std::string> traced() {
    std::vector<std::string> out;
    for (const std::string& line : w.trace.lines())
      if (line.find("\"ev\":\"caption\"") != std::string::npos) out.push_back(line);
    w.trace.clearLines();
    return out;
  }
  // Plays every source of the scene in turn, as the game would, each on an
  // object made live for it; what each clip put up, in that same call.
  std::map<std::string, std::string> playAll() {
    std::vector<engine::AudioSource*> sources;
    scene().forEachObject([&](engine::Object& o) {
      if (auto* s = o.getComponent<engine::AudioSource>(); s && !s->clip.empty()) sources.push_back(s);
    });
    std::map<std::string, std::string> heard;
    for (engine::AudioSource* s : sources) {
      for (engine::Object* o = &s->object(); o; o = o->parent()) o->setActive(true);
      if (!s->isPlaying()) s->play();
      heard[s->clip.path] = captions().current();
      captions().show("", 0);  // clears the line for the next
      w.run(1.6, kFrame);
    }
    return heard;
  }

  engine::Run w{PH_SOURCE_CONTENT, ""};
};

TEST_F(CaptionsTest, EveryClipThatTellsSomethingIsCaptionedInTheFrameItStartsAndNoOther) {
  load(true);
  std::map<std::string, std::string> heard = playAll();
  ASSERT_FALSE(heard.empty());
  for (auto& [clip, shown] : heard) {
    SCOPED_TRACE(clip);
    ASSERT_TRUE(kMeaning.count(clip)) << "a clip the table does not know: say whether it carries meaning";
    EXPECT_EQ(shown, kMeaning.at(clip));
  }
  for (auto& [clip, words] : kMeaning) EXPECT_TRUE(heard.count(clip)) << clip << " is no longer played by the scene";
  bool tracedAll = true;
  for (auto& [clip, words] : kMeaning) {
    if (words.empty()) continue;
    bool found = false;
    for (const std::string& line : w.trace.lines())
      found = found || line.find("\"" + words + "\"") != std::string::npos;
    tracedAll = tracedAll && found;
  }
  EXPECT_TRUE(tracedAll);
}

TEST_F(CaptionsTest, NoneWithCaptionsOff) {
  load(false);
  for (auto& [clip, shown] : playAll()) EXPECT_EQ(shown, "") << clip;
  EXPECT_TRUE(traced().empty());
}

TEST_F(CaptionsTest, ACaptionStaysAtLeastItsMinimumAndTheNewerReplacesIt) {
  load(true);
  game::Captions& c = captions();
  c.show("[door opens]", 0.2f);
  w.run(1.4, kFrame);
  EXPECT_EQ(c.current(), "[door opens]") << "up for 1.5 s however short the sound";
  w.run(0.2, kFrame);
  EXPECT_EQ(c.current(), "");
  c.show("Good morning!", 3.0f);
  w.run(0.5, kFrame);
  c.show("[TV breaks]", 0.1f);
  EXPECT_EQ(c.current(), "[TV breaks]") << "the newer replaces it, never two at once";
  w.run(1.6, kFrame);
  EXPECT_EQ(c.current(), "") << "the replaced caption's time goes with it";
  EXPECT_EQ(traced().size(), 3u);
}

TEST_F(CaptionsTest, TheCountdownTellsItsLastTenSeconds) {
  load(true);
  auto& timer = scene().find("GameController")->get<game::Timer>();
  game::GPController::instance(scene(), "test").gameStart = true;
  timer.timeRemaining = 10.5f;
  w.run(0.4, kFrame);
  EXPECT_EQ(captions().current(), "");
  w.run(0.2, kFrame);
  EXPECT_EQ(captions().current(), "[10 seconds left!]");
  EXPECT_EQ(traced().size(), 1u);
}

TEST(CaptionsSetting, NotChosenItFollowsTheSound) {
  struct Case {
    bool muted;
    int effects;   // -1: never chosen
    int captions;  // -1: never chosen
    bool on;
  };
  const Case cases[] = {{false, -1, -1, false}, {true, -1, -1, true}, {false, 0, -1, true},
                        {false, 40, -1, false}, {true, -1, 0, false}, {false, 100, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "muted " << c.muted << ", effects " << c.effects << ", captions " << c.captions);
    engine::Run w{PH_SOURCE_CONTENT, ""};
    testworld::prepareGame(w);
    w.scene->service<engine::Audio>().setPaused(c.muted);
    if (c.effects >= 0) w.store.setInt("EffectsVolume", c.effects);
    if (c.captions >= 0) w.store.setInt("Captions", c.captions);
    EXPECT_EQ(game::settingOn(*w.scene, game::Setting::Captions), c.on);
    EXPECT_EQ(game::settingOn(*w.scene, game::Setting::StepsArc), c.on) << "the steps arc goes with captions";
  }
}

}  // namespace
