#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Sketch;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

// The map of the run just ended, opened from the fail and completion
// panels: the house seen from above (its floors and walls, from the
// level's own colliders), both characters' paths, where the item was
// picked up and the prank played, and, when she saw the player, where her
// sight ray met him and where she stood and looked then. `legend` gives
// the time of each marker. The plan fits the house into `plan`'s rect.
class RunMap : public engine::Component {
 public:
  engine::Ref<engine::Object> screen;
  engine::Ref<engine::Sketch> plan;
  engine::Ref<engine::Text> legend;
  // The floors are the colliders of this layer under `house`; the walls
  // those under `walls` that reach down to the floor (not the lintels).
  engine::Ref<engine::Object> house;
  engine::Ref<engine::Object> walls;
  int floorLayer = 0;

  void Open();
  void Close();

  static void registerType(engine::TypeRegistry& r);

 private:
  struct Frame;
  void drawHouse(const Frame& f);
  void drawRun(const Frame& f);
};

}  // namespace game
