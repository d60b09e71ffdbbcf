#pragma once
#include "engine/core/MeshRenderer.h"
#include "engine/core/Object.h"

namespace game {

// Blinks the mesh of its object: visible for 0.5 s, hidden for 0.5 s,
// starting visible. The blink runs on delayed calls, so it stands still
// with the game clock and goes on through a deactivation.
class Indication : public engine::Component {
 public:
  void start() override;
  static void registerType(engine::TypeRegistry& r);

 private:
  void OnMesh();
  void OffMesh();
  engine::Ref<engine::MeshRenderer> mr;
};

}  // namespace game
