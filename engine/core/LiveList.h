#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// The components of type T between their onEnable and onDisable, in the
// order they came alive, kept with the run: the renderer and the UI pass
// visit what they draw without walking the scene, as physics and audio are
// told about their components.
template <class T> class LiveList {
 public:
  void live(T& item, bool on) {
    if (on) items_.push_back(&item);
    else std::erase(items_, &item);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

template <class T> LiveList<T>& liveList(Scene& scene) { return scene.runState<LiveList<T>>(); }

}  // namespace engine
