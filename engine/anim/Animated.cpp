/*
 * Keeps a component in the animation system only while it is enabled. Enabling without a system
 * throws, whereas leaving without one does nothing.
 */
#include "engine/anim/Animated.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Scene.h"

namespace engine {

void Animated::onEnable() {
  auto* system = scene().findService<AnimationSystem>();
  if (!system) throw ContentError("this run has no animation system (installAnimation)");
  system->add(*this);
}

void Animated::leaveSystem() {
  if (auto* system = scene().findService<AnimationSystem>()) system->remove(*this);
}

void Animated::onDisable() { leaveSystem(); }
void Animated::onDestroy() { leaveSystem(); }

}  // namespace engine
