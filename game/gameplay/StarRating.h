#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The stars a win earns: one for the prank done, one when she never saw
// the player, one for at least the level's par seconds left on the
// countdown. The best of each level is stored, never lowered, and the
// completion panel fills this run's stars one by one with a chime (the
// audio source on `chime`'s object).
class StarRating : public engine::Component {
 public:
  // Seconds the countdown must still show for the third star, level 1 first.
  std::vector<float> pars;
  // The completion panel's filled stars, hidden until earned.
  std::vector<engine::Ref<engine::Object>> stars;
  engine::Ref<engine::Object> chime;
  // Real seconds between one star and the next; the panel freezes the clock.
  float fillEvery = 0.45f;

  // This run's stars, before any is stored.
  int runStars() const;
  // Called with the win: stores the best, traces both and starts filling.
  // Returns this run's stars.
  int rate();

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Sequence fill(int count);
};

}  // namespace game
