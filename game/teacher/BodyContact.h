#pragma once
#include "engine/core/Object.h"
#include "game/teacher/SeenCue.h"

namespace engine {
class CapsuleCollider;
class CharacterController;
class TypeRegistry;
}  // namespace engine

namespace game {

// The teacher's body as a sense: on her own object, with her capsule. Her
// body never shoves the player about (his controller passes through hers);
// instead, the physics step in which the two bodies meet counts as a
// sighting, traced as `seen` "by" "touch", with the cue and the pursuit.
class BodyContact : public engine::Component {
 public:
  // May be left unset.
  engine::Ref<SeenCue> cue;

  void start() override;
  void fixedUpdate() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  // The distance between the two bodies' axes when they meet; a negative
  // value when they do not.
  float contact() const;

  engine::Ref<engine::CapsuleCollider> body_;
  engine::Ref<engine::CharacterController> player_;
};

}  // namespace game
