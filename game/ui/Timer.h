#pragma once
#include <array>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class Captions;

// The countdown of a level: counts only while the gameplay controller's
// gameStart is set, shows minutes and seconds left, and fails the level
// when the time is up.
class Timer : public engine::Component {
 public:
  engine::Ref<engine::Text> timeText;
  // The same countdown over the briefing and its hint card; may be unset.
  engine::Ref<engine::Text> briefingTimeText;
  float timeRemaining = 0;
  // The whole minutes and seconds last shown.
  float minutes = 0;
  float seconds = 0;
  // Seconds per level, level 1 first. Fixed by the game, not by the scene;
  // levels 3 and 4 have the longest routes.
  std::array<float, 4> time = {100, 120, 150, 150};
  // Told in the caption line as the last ten seconds begin; none without.
  engine::Ref<Captions> captions;
  std::string lastSecondsCaption;

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  void showTime(float t);
  static std::string label(float t);
};

}  // namespace game
