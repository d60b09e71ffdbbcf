/*
 * Holds the table of outfits and handles buying and wearing them through the settings store.
 * Ownership is a bit mask and the worn outfit an index, and owns is the test that buy, wear and
 * worn share. isOutfit comes before an index is used for the table or a shift.
 */
#include "game/gameplay/Outfits.h"

#include "engine/store/Store.h"
#include "game/gameplay/Progress.h"

namespace game::outfits {

namespace {

// 0xFFD23F splits into 255, 210 and 63, giving about 1.0, 0.82 and 0.25, with alpha 1.
constexpr engine::Vec4 rgb(unsigned hex) {
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1.0f};
}

constexpr engine::Vec4 kNone{0, 0, 0, 0};

bool isOutfit(int index) { return index >= 0 && index < kCount; }

}  // namespace

const std::array<Outfit, kCount>& all() {
  // The store keeps positions in this list, so reordering it would change what players own and
  // wear.
  static const std::array<Outfit, kCount> wardrobe = {{
      {"CLASSIC", 0, rgb(0x2EC4B6), rgb(0x34495E), true, rgb(0x3E6FB0), false, false, kNone},
      {"SUNNY", 150, rgb(0xFFD23F), rgb(0x3E6FB0), false, kNone, false, false, kNone},
      {"SPORTY", 200, rgb(0xE63946), rgb(0xF1F1F1), true, rgb(0xE63946), false, false, kNone},
      {"NERD", 250, rgb(0xF4F1DE), rgb(0x8D5B3C), false, kNone, true, false, kNone},
      {"STREET", 300, rgb(0x9AA5B1), rgb(0x22262E), true, rgb(0x22262E), false, true, rgb(0x6A994E)},
      {"AGENT", 400, rgb(0xFFFFFF), rgb(0x15171C), false, kNone, true, true, rgb(0x15171C)},
  }};
  return wardrobe;
}

const Outfit& at(int index) { return all()[isOutfit(index) ? index : 0]; }

bool owns(const engine::Store& store, int index) {
  if (!isOutfit(index)) return false;
  // The shift binds tighter than the mask: a stored 10 (binary 1010) owns outfits 1 and 3. The
  // default needs no bit.
  return index == 0 || (store.getInt(kOwnedOutfits) >> index & 1) != 0;
}

int worn(const engine::Store& store) {
  int index = store.getInt(kOutfit);
  return owns(store, index) ? index : 0;
}

Purchase buy(engine::Store& store, int index) {
  if (!isOutfit(index)) return Purchase::NoSuchOutfit;
  Purchase result = Purchase::Bought;
  // Read inside the transaction: another game on the same store cannot
  // spend the same coins in between. A write the file refuses is held in
  // memory with the other, as all progress is, and saved later.
  store.transaction([&] {
    int coins = store.getInt(progress::kCoins);
    // Ownership is tested before the price, so an owner short of coins still gets AlreadyOwned.
    if (owns(store, index)) result = Purchase::AlreadyOwned;
    else if (coins < all()[index].price) result = Purchase::TooFewCoins;
    // Leaves just the lambda, with nothing written; buy still returns the result.
    if (result != Purchase::Bought) return;
    store.setInt(progress::kCoins, coins - all()[index].price);
    store.setInt(kOwnedOutfits, store.getInt(kOwnedOutfits) | 1 << index);
  });
  return result;
}

bool wear(engine::Store& store, int index) {
  if (!owns(store, index)) return false;
  store.setInt(kOutfit, index);
  return true;
}

}  // namespace game::outfits
