#pragma once
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Store;
}

namespace game::outfits {

// One of the player's outfits in the wardrobe: its name, its price in
// coins, and how it looks on the body.
struct Outfit {
  std::string_view name;
  int price;
  engine::Vec4 shirt, trousers;
  bool cap;
  engine::Vec4 capColor;
  bool glasses;
  bool jacket;
  engine::Vec4 jacketColor;
};

inline constexpr int kCount = 6;

// The wardrobe, the free default (worn on a fresh store) first.
const std::array<Outfit, kCount>& all();
// The outfit at `index`, or the default when the index is none of them.
const Outfit& at(int index);

// Settings of the wardrobe: the outfit worn (an index) and those owned (a
// bit per index; the default is always owned).
inline constexpr const char* kOutfit = "Outfit";
inline constexpr const char* kOwnedOutfits = "OwnedOutfits";

bool owns(const engine::Store& store, int index);
// The outfit worn: the default when the stored one is not owned.
int worn(const engine::Store& store);

enum class Purchase { Bought, AlreadyOwned, TooFewCoins, NoSuchOutfit };
// Takes the price from the coins and owns the outfit in one store
// transaction: never fewer than 0 coins, never owned unpaid, never paid
// and not owned.
Purchase buy(engine::Store& store, int index);
// Wears an owned outfit; false (nothing written) for one not owned.
bool wear(engine::Store& store, int index);

}  // namespace game::outfits
