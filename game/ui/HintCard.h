#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class TextTyping;

// A short hint on a card over the briefing, the first time a level's
// briefing opens. While it shows, the briefing's typing waits and the
// countdown stands still; `Skip` puts it away for good (the settings store
// remembers it per level). It must come before the briefing's TextTyping,
// so that the typing has not begun when the card holds it.
class HintCard : public engine::Component {
 public:
  engine::Ref<engine::Object> card;
  engine::Ref<engine::Text> text;
  // One hint per level, level 1 first.
  std::vector<std::string> hints;
  engine::Ref<TextTyping> typing;

  void start() override;
  void Skip();

  static void registerType(engine::TypeRegistry& r);

 private:
  // The controller's gameStart from before the card held the countdown.
  bool heldStart_ = false;
};

}  // namespace game
