#pragma once
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// Marks the object whose ears the sound is heard with. Without one the main
// camera's object hears it.
class AudioListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { onDisable(); }

  static void registerType(TypeRegistry& r);
};

}  // namespace engine
