#include "game/ui/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/GPController.h"

namespace game {

void Timer::start() {
  GPController& gp = GPController::instance(scene(), "Timer");
  timeRemaining = engine::at(time, gp.currentLevel - 1, "Timer time");
}

void Timer::update() {
  GPController& gp = GPController::instance(scene(), "Timer");
  if (!gp.gameStart) return;
  if (timeRemaining > 0) {
    timeRemaining = std::max(0.0f, timeRemaining - clock().deltaTime());
  } else {
    // LevelFail clears gameStart, so this happens once.
    gp.LevelFail(Failure::TimeUp);
  }
  showTime(timeRemaining);
}

void Timer::showTime(float t) {
  minutes = std::floor(t / 60);
  seconds = std::floor(std::fmod(t, 60.0f));
  char label[16];
  std::snprintf(label, sizeof label, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));
  timeText->setText(label);
}

void Timer::registerType(engine::TypeRegistry& r) {
  r.add<Timer>("Timer")
      .field("timeText", &Timer::timeText)
      .field("timeRemaining", &Timer::timeRemaining)
      .field("minutes", &Timer::minutes)
      .field("seconds", &Timer::seconds);
}

}  // namespace game
