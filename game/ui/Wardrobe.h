#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class OutfitLook;

// The menu's wardrobe: a card per outfit with its name, its colour and its
// price (or "OWNED", or "WORN"); choosing an owned card wears it, choosing
// another buys it with coins when there are enough, and wears it. The
// menu's picture of the player shows what is worn.
class Wardrobe : public engine::Component {
 public:
  engine::Ref<engine::Object> screen;
  // Every label showing the coin total: the wardrobe's and the menu's.
  std::vector<engine::Ref<engine::Text>> coinsTexts;
  // Per card, in the wardrobe's order.
  std::vector<engine::Ref<engine::Text>> names;
  std::vector<engine::Ref<engine::Text>> prices;
  std::vector<engine::Ref<engine::Image>> swatches;
  // Says why a choice did nothing.
  engine::Ref<engine::Text> message;
  engine::Ref<OutfitLook> look;

  void Open();
  void Close();
  // Chooses card `index`, 0 first.
  void Choose(int index);

  static void registerType(engine::TypeRegistry& r);

 private:
  void show();
  void wear(int index);
};

}  // namespace game
