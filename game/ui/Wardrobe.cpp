/*
 * Shows the outfit cards and lets the player buy or wear one, with the scene's store as the only
 * record of coins, ownership and the worn outfit. Open and Choose both end in show(), which
 * rereads that store and rewrites the labels and swatches, so nothing displayed is cached here.
 * Choose first asks whether the outfit is owned, tries to buy it if not, and passes success on to
 * wear().
 */
#include "game/ui/Wardrobe.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "game/behaviours/OutfitLook.h"
#include "game/gameplay/Outfits.h"
#include "game/gameplay/Progress.h"

namespace game {

namespace {

constexpr const char* kTooFewCoins = "NOT ENOUGH COINS";

}  // namespace

void Wardrobe::Open() {
  message->setText("");
  show();
  screen->setActive(true);
}

void Wardrobe::Close() { screen->setActive(false); }

void Wardrobe::Choose(int index) {
  engine::Store& store = scene().store();
  if (outfits::owns(store, index)) {
    message->setText("");
    wear(index);
    return;
  }
  // AlreadyOwned is handled like Bought: either way the outfit may now be worn. Only TooFewCoins
  // leaves the switch by break, keeping its message on screen; an unknown index throws.
  switch (outfits::buy(store, index)) {
    case outfits::Purchase::Bought:
    case outfits::Purchase::AlreadyOwned:
      message->setText("");
      wear(index);
      return;
    case outfits::Purchase::TooFewCoins: message->setText(kTooFewCoins); break;
    case outfits::Purchase::NoSuchOutfit:
      throw engine::ContentError("Wardrobe: there is no outfit " + std::to_string(index));
  }
  show();
}

void Wardrobe::wear(int index) {
  outfits::wear(scene().store(), index);
  // The store is written before show() reads it back, otherwise the card would still carry its old
  // label.
  if (look) look->wear(index);
  show();
}

void Wardrobe::show() {
  const engine::Store& store = scene().store();
  std::string coins = std::to_string(store.getInt(progress::kCoins));
  for (auto& t : coinsTexts) t->setText(coins);
  int worn = outfits::worn(store);
  for (int i = 0; i < outfits::kCount; ++i) {
    const outfits::Outfit& o = outfits::all()[i];
    engine::at(names, i, "Wardrobe names")->setText(std::string(o.name));
    // Worn is tested before owned, so with outfit 1 worn, card 1 reads WORN and other owned cards
    // read OWNED.
    std::string price = i == worn ? "WORN" : outfits::owns(store, i) ? "OWNED" : std::to_string(o.price);
    engine::at(prices, i, "Wardrobe prices")->setText(price);
    engine::at(swatches, i, "Wardrobe swatches")->color = o.shirt;
  }
}

void Wardrobe::registerType(engine::TypeRegistry& r) {
  r.add<Wardrobe>("Wardrobe")
      .field("screen", &Wardrobe::screen)
      .field("coinsTexts", &Wardrobe::coinsTexts)
      .field("names", &Wardrobe::names)
      .field("prices", &Wardrobe::prices)
      .field("swatches", &Wardrobe::swatches)
      .field("message", &Wardrobe::message)
      .field("look", &Wardrobe::look)
      .op("Open", &Wardrobe::Open)
      .op("Close", &Wardrobe::Close)
      .op("Choose", &Wardrobe::Choose);
}

}  // namespace game
