#pragma once
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
class TypeRegistry;
}  // namespace engine

namespace game {

// Keeps the agent on its own object walking to one fixed place.
class SetTeacherDestination : public engine::Component {
 public:
  engine::Ref<engine::Object> destination;

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Ref<engine::NavMeshAgent> nm;
};

}  // namespace game
