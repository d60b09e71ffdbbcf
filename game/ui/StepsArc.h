#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Image;
class TypeRegistry;
}  // namespace engine

namespace game {

// Her steps for a player who cannot hear them: while the teacher walks
// within `range` metres and the player's own view does not show her (she
// is off the picture, or a wall or a door stands between) and the player
// has the controls, a soft glow at
// the screen's edge points to where her steps come from, brighter as she
// comes nearer. On with the StepsArc setting. Traced as `steps_arc` (dir:
// degrees clockwise from straight ahead; level: 0 far to 1 at hand; level 0
// when it goes) as it appears, goes, turns 10 degrees or changes 0.1.
class StepsArc : public engine::Component {
 public:
  engine::Ref<engine::Object> teacher;
  engine::Ref<engine::Camera> view;  // the player's
  engine::Ref<engine::Image> arc;
  // Shown while the player has the controls: her scripted views and the
  // panels need no arc. None: always.
  engine::Ref<engine::Object> controls;
  float range = 8.0f;           // metres: as far as her steps are heard
  float walkSpeed = 0.3f;       // metres per second: slower is standing
  std::uint32_t blockMask = 0;  // what hides her from the player
  float headHeight = 1.5f;      // metres above her feet that the player looks for

  void start() override;
  void update() override;
  // Reads the setting again.
  void refresh();
  // Where her steps are, as the arc shows them; level 0 while it is away.
  float dir() const { return dir_; }
  float level() const { return level_; }

  static void registerType(engine::TypeRegistry& r);

 private:
  bool inView(engine::Vec3 head) const;
  void place(float dir, float level);
  void tell(float dir, float level);

  bool on_ = false;
  engine::Vec3 last_{0};
  bool walking_ = false;
  float dir_ = 0, level_ = 0;
  float toldDir_ = 0, toldLevel_ = 0;
};

}  // namespace game
