#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class Object;
class Button;
class Camera;
}

namespace game {
class GPController;
}

namespace app {

// A bot that plays the gameplay scene through the player's own controls: it
// taps on-screen buttons as a finger would and pushes the movement and look
// sticks. It reads the navigation mesh, where the teacher is, what she can
// see and where her route takes her next; it never moves anything itself.
class Autoplay {
 public:
  // Input source of the bot's sticks (one bit of engine::Input's sources).
  static constexpr int kSource = 6;
  static constexpr int kFinger = 90;

  // `endRun`: the bot asks the program to quit a second after the level is
  // won or lost, so a timed run covers exactly one level.
  explicit Autoplay(bool endRun = false) : endRun_(endRun) {}

  // Called before every frame.
  void step(engine::Scene& scene);

 private:
  enum class Goal { Start, Pickup, Use, Hide };
  // Where she will stand and which way she will face, `t` seconds from now.
  struct Pose {
    engine::Vec3 at;
    engine::Vec3 facing;
    float t;
    float margin;
  };
  void reset();
  void play(engine::Scene& scene, game::GPController& gp, engine::Object& player, engine::Object* teacher);
  void watchForTheEnd(engine::Scene& scene, game::GPController& gp);
  // Taps an on-screen button or touch control as a finger would.
  bool tap(engine::Scene& scene, engine::Object* control);
  void steer(engine::Scene& scene, engine::Object& player, engine::Vec3 target);
  void stop(engine::Scene& scene);
  bool walkTo(engine::Scene& scene, engine::Object& player, engine::Vec3 target);
  std::vector<engine::Vec3> wayTo(engine::Scene& scene, engine::Vec3 from, engine::Vec3 target);
  void approach(engine::Scene& scene, game::GPController& gp, engine::Object& player, engine::Vec3 target, bool look);
  void keepHidden(engine::Scene& scene, engine::Object& player);
  std::vector<Pose> foresee(engine::Scene& scene, game::GPController& gp, engine::Object& teacher) const;
  std::vector<engine::Vec3> routeAhead(engine::Scene& scene, game::GPController& gp, engine::Object& teacher) const;
  bool unseenAlong(engine::Scene& scene, const std::vector<engine::Vec3>& way) const;
  std::optional<engine::Vec3> refuge(engine::Scene& scene, engine::Vec3 me) const;
  void dodge(engine::Scene& scene, engine::Object& player, engine::Object& teacher);
  bool inCatchZone(const std::vector<engine::Object*>& zones, engine::Vec3 at) const;
  bool seenFrom(engine::Scene& scene, const Pose& her, engine::Vec3 at) const;
  Pose now(engine::Object& teacher) const;
  // The named active object, looked up once per scene: looking up by name
  // walks the whole scene.
  engine::Object* named(engine::Scene& scene, engine::Ref<engine::Object>& cache, const char* name) const;

  bool endRun_ = false;
  int scene_ = -1;
  long frame_ = 0;
  long endedAt_ = -1;
  Goal goal_ = Goal::Start;
  std::vector<engine::Vec3> path_;
  engine::Vec3 pathGoal_{1e9f};
  std::vector<Pose> her_;
  // Whether the way to the current goal was found out of her sight at the
  // last look ahead.
  bool wayClear_ = false;
  engine::Ref<engine::Object> player_, teacher_, spot_;
  engine::Ref<engine::Camera> view_;
  Goal spotGoal_ = Goal::Start;
  std::optional<engine::Vec3> refuge_;
  long replanAt_ = 0;
  long foreseeAt_ = 0;
  long refugeAt_ = 0;
  long tapUpAt_ = -1;
  long nextTapAt_ = 0;
  engine::Vec2 pendingTap_{0};
};

}  // namespace app
