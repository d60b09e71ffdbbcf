#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class Object;
class Button;
}

namespace app {

// A bot that plays the gameplay scene through the player's own controls: it
// taps on-screen buttons as a finger would and pushes the movement and look
// sticks. It reads the navigation mesh, where the teacher is and what she
// can see; it never moves anything itself.
class Autoplay {
 public:
  // Input source of the bot's sticks (one bit of engine::Input's sources).
  static constexpr int kSource = 6;
  static constexpr int kFinger = 90;

  // Called before every frame.
  void step(engine::Scene& scene);

 private:
  enum class Goal { Start, Pickup, Use, Hide };
  void reset();
  // Taps an on-screen button or touch control as a finger would.
  bool tap(engine::Scene& scene, engine::Object* control);
  void steer(engine::Scene& scene, engine::Object& player, engine::Vec3 target);
  void stop(engine::Scene& scene);
  bool walkTo(engine::Scene& scene, engine::Object& player, engine::Vec3 target);
  std::optional<engine::Vec3> hidingSpot(engine::Scene& scene, engine::Object& player, engine::Object& teacher);
  bool safeAhead(engine::Scene& scene, engine::Object& player, engine::Object* teacher, engine::Vec3 target);
  void dodge(engine::Scene& scene, engine::Object& player, engine::Object& teacher);
  bool inCatchZone(engine::Scene& scene, engine::Vec3 at) const;
  bool inHerSight(engine::Scene& scene, engine::Object& teacher, engine::Vec3 at) const;

  int scene_ = -1;
  long frame_ = 0;
  Goal goal_ = Goal::Start;
  std::vector<engine::Vec3> path_;
  engine::Vec3 pathGoal_{1e9f};
  std::optional<engine::Vec3> hide_;
  long replanAt_ = 0;
  long hidePlanAt_ = 0;
  long tapUpAt_ = -1;
  long nextTapAt_ = 0;
  engine::Vec2 pendingTap_{0};
};

}  // namespace app
