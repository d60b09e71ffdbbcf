#include "game/ui/Timer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/GPController.h"
#include "game/ui/Captions.h"

namespace game {

namespace {

constexpr float kLastSeconds = 10.0f;
constexpr float kLastCaptionSeconds = 3.0f;

// A part of the "MM:SS" label: at least two digits wide. Built by hand
// because the label is rebuilt every frame of a level and printf-style
// formatting costs more than the rest of the countdown together.
std::string clockPart(int v) {
  if (v >= 0 && v < 10) return std::string{'0', static_cast<char>('0' + v)};
  return std::to_string(v);
}

}  // namespace

void Timer::start() {
  GPController& gp = GPController::instance(scene(), "Timer");
  timeRemaining = engine::at(time, gp.currentLevel - 1, "Timer time");
  // Over the briefing and its hint card the full time shows from the first
  // frame, before it starts running.
  if (briefingTimeText) briefingTimeText->setText(label(timeRemaining));
}

void Timer::update() {
  GPController& gp = GPController::instance(scene(), "Timer");
  if (!gp.gameStart) return;
  if (timeRemaining > 0) {
    float before = timeRemaining;
    timeRemaining = std::max(0.0f, timeRemaining - clock().deltaTime());
    if (before > kLastSeconds && timeRemaining <= kLastSeconds && captions)
      captions->show(lastSecondsCaption, kLastCaptionSeconds);
  } else {
    // LevelFail clears gameStart, so this happens once.
    gp.LevelFail(Failure::TimeUp);
  }
  showTime(timeRemaining);
}

std::string Timer::label(float t) {
  int m = static_cast<int>(std::floor(t / 60));
  int s = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return clockPart(m) + ':' + clockPart(s);
}

void Timer::showTime(float t) {
  minutes = std::floor(t / 60);
  seconds = std::floor(std::fmod(t, 60.0f));
  std::string shown = label(t);
  if (briefingTimeText) briefingTimeText->setText(shown);
  timeText->setText(shown);
}

void Timer::registerType(engine::TypeRegistry& r) {
  r.add<Timer>("Timer")
      .field("timeText", &Timer::timeText)
      .field("briefingTimeText", &Timer::briefingTimeText)
      .field("timeRemaining", &Timer::timeRemaining)
      .field("minutes", &Timer::minutes)
      .field("seconds", &Timer::seconds)
      .field("captions", &Timer::captions)
      .field("lastSecondsCaption", &Timer::lastSecondsCaption);
}

}  // namespace game
