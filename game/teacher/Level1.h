#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Animator;
class NavMeshAgent;
class TypeRegistry;
}  // namespace engine

namespace game {

class GPController;

// The teacher's route of one level, on the level root. Each frame it steers
// her agent to the current destination, or after the player while she
// pursues, and starts the catch when she is close enough.
class Level1 : public engine::Component {
 public:
  // The route: while destinyCount is i she walks to entry i.
  std::vector<engine::Ref<engine::Object>> destinations;
  // Where the level's item is to be used; shown once it is picked up.
  engine::Ref<engine::Object> nextIndication;
  // The teacher's agent; its object also carries her Animator.
  engine::Ref<engine::NavMeshAgent> nm;
  // Teacher to player, measured in each frame of a pursuit.
  float dist = 0;

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  void pursue(GPController& gp);
  engine::Animator& animator() const;

  // "Run" has been played for the pursuit in progress.
  bool playAnim = false;
};

}  // namespace game
