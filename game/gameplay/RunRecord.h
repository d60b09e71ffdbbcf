#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// What happened in one run of a level, for the stars and the map: both
// characters' places on the floor every `interval` seconds of play (traced
// as `pos`), where the item was picked up and the prank played, and where
// the teacher first saw the player. Points are on the floor: x and z.
class RunRecord : public engine::Component {
 public:
  engine::Ref<engine::Object> player;
  engine::Ref<engine::Object> teacher;
  // Seconds of scene time between samples.
  float interval = 0.25f;

  struct Sample {
    float t;  // scene time
    glm::vec2 player, teacher;
  };
  struct Marker {
    bool set = false;
    float t = 0;
    glm::vec2 at{0};
  };
  // The sighting that started a pursuit: where her ray met him, and where
  // she stood and looked then.
  struct Sighting {
    bool set = false;
    float t = 0;
    glm::vec2 hit{0}, eye{0}, dir{0};
  };

  // The record of the current gameplay scene; null outside one.
  static RunRecord* of(engine::Scene& scene);

  void awake() override;
  // Samples while the teacher is out, as the scaled clock runs.
  void update() override;

  void notePickup(const glm::vec3& at);
  void notePrank(const glm::vec3& at);
  // Only the first sighting of the run is kept.
  void noteSeen(const glm::vec3& hit, const glm::vec3& eye, const glm::vec3& dir);

  const std::vector<Sample>& samples() const { return samples_; }
  const Marker& pickup() const { return pickup_; }
  const Marker& prank() const { return prank_; }
  const Sighting& sighting() const { return sighting_; }
  bool seen() const { return sighting_.set; }

  static void registerType(engine::TypeRegistry& r);

 private:
  void sample();
  void mark(Marker& m, const glm::vec3& at);

  float due_ = 0;
  bool started_ = false;
  std::vector<Sample> samples_;
  Marker pickup_, prank_;
  Sighting sighting_;
};

}  // namespace game
