#pragma once
#include <string_view>

#include "engine/core/Scene.h"
#include "game/ads/Removal.h"

namespace game {

// What the three Facebook holders share: the scene keeps the one recorded
// last, and the first to wake initialises Facebook.
void initFacebookOnce(engine::Scene& scene);

// The holder of type T recorded last; null, with one log line saying which
// request (`ignored`, "the Facebook banner request") goes unanswered.
template <class T> T* facebookHolder(engine::Scene& scene, std::string_view typeName, std::string_view ignored) {
  if (auto* h = scene.current<T>().get()) return h;
  scene.log().line(std::string(typeName) + ": none in the loaded scenes; " + std::string(ignored) + " is ignored");
  return nullptr;
}

// Records the holder, unless its object is being removed, and initialises
// Facebook if nobody has yet.
template <class T> void recordFacebookHolder(T& holder) {
  if (beingRemoved(holder.object())) return;
  holder.scene().template current<T>() = &holder;
  initFacebookOnce(holder.scene());
}

}  // namespace game
