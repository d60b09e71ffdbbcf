#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

// The briefing: types the objective of the level about to be played one
// character at a time, with the typing sound of the audio source on its
// object, then lets the play button be pressed.
class TextTyping : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> playBt;
  // The objective shown: level number - 1.
  int n = 0;
  std::vector<char> ch;
  // Fixed by the game, level 1 first.
  std::array<std::string, 4> statement = {
      "Find pin and place it on the sofa.",
      "Find Hammer and break the tv.",
      "Find Something to add in her shampoo.",
      "Ruin Vorna's dress to prevent her from going to party.",
  };

  void start() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Sequence type(std::string s);
};

}  // namespace game
