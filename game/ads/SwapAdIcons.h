#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
class TypeRegistry;
}  // namespace engine

namespace game {

// A rotating promotion icon: steps through its icons every 3.1 s of game
// time from the first one on each activation; a tap opens the address of
// the icon on screen.
class SwapAdIcons : public engine::Component {
 public:
  engine::Ref<engine::Image> sourceImg;
  std::vector<engine::Asset> adImages;
  // One address per icon, in the same order.
  std::vector<std::string> urls;

  void onEnable() override;
  void onDisable() override;
  // Bound to the icon's button.
  void GotoLink();

  int32_t nextIcon() const { return count; }
  int32_t iconOnScreen() const { return urlCount; }

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Sequence Rotate();

  int32_t count = 0;
  int32_t urlCount = 0;
};

}  // namespace game
