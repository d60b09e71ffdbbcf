#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

class Animated;
class Scene;

// Moves every live animation component on in the frame's animation step,
// in the order they became live.
class AnimationSystem : public Service {
 public:
  static constexpr const char* kServiceName = "animation";
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}

  void add(Animated& a);
  void remove(Animated& a);
  void lateUpdate(float dt) override;

 private:
  Scene& scene_;
  std::vector<Ref<Animated>> live_;
};

// Adds the animation system to a run; Animator and Animation components
// need it.
void installAnimation(Scene& scene);

}  // namespace engine
