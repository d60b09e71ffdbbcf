#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animated.h"
#include "engine/core/Scene.h"

namespace engine {

void AnimationSystem::add(Animated& a) {
  if (std::find(live_.begin(), live_.end(), &a) == live_.end()) live_.emplace_back(&a);
}

void AnimationSystem::remove(Animated& a) {
  std::erase_if(live_, [&](const Ref<Animated>& r) { return !r || r == &a; });
}

void AnimationSystem::lateUpdate(float dt) {
  // A clip may switch objects on or off, which adds or removes components
  // while this runs: walk a copy.
  std::vector<Ref<Animated>> now = live_;
  for (const Ref<Animated>& r : now) {
    Animated* a = r.get();
    if (a && a->isActiveAndEnabled()) scene_.guard(a, "animate", [&] { a->animate(dt); });
  }
}

void installAnimation(Scene& scene) { scene.addService(std::make_unique<AnimationSystem>(scene)); }

}  // namespace engine
