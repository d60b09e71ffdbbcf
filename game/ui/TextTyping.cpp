#include "game/ui/TextTyping.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/GPController.h"
#include "game/gameplay/Progress.h"

namespace game {

namespace {

constexpr double kPerCharacter = 0.05;

}  // namespace

void TextTyping::start() {
  // A stored level outside the game's plays level 1, as the controller does
  // (and reports).
  n = progress::levelToPlay(scene().store().getInt(progress::kCurrentLevel)) - 1;
  text->setText("");
  const std::string& objective = engine::at(statement, n, "statement");
  GPController::instance(scene(), "TextTyping").objectiveText->setText(objective);
  run(type(objective));
}

engine::Sequence TextTyping::type(std::string s) {
  ch.assign(s.begin(), s.end());
  // The briefing keeps the layout of the whole line while it is typed.
  text->reserveLayout(s);
  engine::AudioSource& sound = object().get<engine::AudioSource>();
  sound.play();
  for (char c : ch) {
    text->setText(text->text() + c);
    co_await engine::wait(kPerCharacter);
  }
  sound.stop();
  playBt->setInteractable(true);
}

void TextTyping::registerType(engine::TypeRegistry& r) {
  r.add<TextTyping>("TextTyping")
      .field("text", &TextTyping::text)
      .field("playBt", &TextTyping::playBt)
      .field("n", &TextTyping::n);
}

}  // namespace game
