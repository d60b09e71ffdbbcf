// The wardrobe's purchases in the settings store: paid and owned together,
// never below 0 coins, worn only when owned, and whole after a kill at any
// moment.
#include "game/gameplay/Outfits.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/store/Store.h"
#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"

namespace {

namespace fs = std::filesystem;
using game::outfits::Purchase;

// Each test gets its own folder under the system's temporary directory, wiped before and after.
// open() can be called again on the same folder, and that is how a test sees what an earlier store
// left on disk.
class OutfitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test's name ends in a slash and its case number, as in "OrNothing/0". Left
    // in, the slash would make a nested folder.
    for (char& c : name)
      if (c == '/') c = '-';
    dir_ = fs::temp_directory_path() / ("ph-outfits-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir_);
    log_.setEcho(false);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::unique_ptr<engine::Store> open() { return std::make_unique<engine::Store>(dir_.string(), log_); }

  fs::path dir_;
  engine::Trace trace_;
  // Takes trace_, so it must stay declared below it: members are initialised in declaration order.
  engine::Log log_{trace_};
};

struct Buy {
  int coins;
  // Bit i stands for outfit i, so 1 << 1 means that outfit 1 is owned.
  int ownedBefore;  // bits
  int index;
  Purchase result;
  int coinsAfter;
  bool ownedAfter;
};

class Purchases : public OutfitsTest, public ::testing::WithParamInterface<Buy> {};

TEST_P(Purchases, TakeThePriceAndOwnTogetherOrNothing) {
  const Buy& c = GetParam();
  auto store = open();
  store->setInt("Coins", c.coins);
  store->setInt("OwnedOutfits", c.ownedBefore);
  EXPECT_EQ(game::outfits::buy(*store, c.index), c.result);
  EXPECT_EQ(store->getInt("Coins"), c.coinsAfter);
  EXPECT_EQ(game::outfits::owns(*store, c.index), c.ownedAfter);
}

// Outfit 1 costs 150: 300 leaves 150, 150 leaves 0, and 149 is refused unchanged. A negative total
// is left as it is, not raised to 0. Outfit 0 counts as owned with no bit set, and -1 and 6 lie
// just outside the valid indexes.
INSTANTIATE_TEST_SUITE_P(Cases, Purchases,
                         ::testing::Values(Buy{300, 0, 1, Purchase::Bought, 150, true},
                                           Buy{150, 0, 1, Purchase::Bought, 0, true},  // to the last coin
                                           Buy{149, 0, 1, Purchase::TooFewCoins, 149, false},
                                           Buy{-20, 0, 1, Purchase::TooFewCoins, -20, false},
                                           Buy{500, 1 << 1, 1, Purchase::AlreadyOwned, 500, true},
                                           Buy{500, 0, 0, Purchase::AlreadyOwned, 500, true},  // the free one
                                           Buy{500, 0, 6, Purchase::NoSuchOutfit, 500, false},
                                           Buy{500, 0, -1, Purchase::NoSuchOutfit, 500, false}));

TEST_F(OutfitsTest, WhatIsBoughtAndWornIsThereAfterARestart) {
  {
    // The inner block destroys this store before the next one opens the folder, so the checks
    // below it read what reached the disk.
    auto store = open();
    store->setInt("Coins", 700);
    EXPECT_EQ(game::outfits::worn(*store), 0);
    EXPECT_FALSE(game::outfits::wear(*store, 5));  // not owned: nothing written
    EXPECT_FALSE(store->hasKey("Outfit"));
    ASSERT_EQ(game::outfits::buy(*store, 5), Purchase::Bought);
    ASSERT_EQ(game::outfits::buy(*store, 2), Purchase::Bought);
    EXPECT_EQ(game::outfits::buy(*store, 4), Purchase::TooFewCoins);
    EXPECT_TRUE(game::outfits::wear(*store, 5));
  }
  auto store = open();
  // Outfits 5 and 2 cost 600 of the 700 together. The 100 left were too few for outfit 4.
  EXPECT_EQ(store->getInt("Coins"), 100);
  EXPECT_EQ(game::outfits::worn(*store), 5);
  EXPECT_TRUE(game::outfits::owns(*store, 2));
  EXPECT_FALSE(game::outfits::owns(*store, 4));
  // An outfit stored as worn but never bought is not worn.
  store->setInt("Outfit", 4);
  EXPECT_EQ(game::outfits::worn(*store), 0);
}

// A game buying outfit after outfit is killed at a different moment each
// round; the coins and the outfits owned always add up to what it began
// with.
TEST_F(OutfitsTest, AKillAtAnyMomentNeverLosesCoinsOrGivesAnOutfitAway) {
  constexpr int kStart = 5000;
  int total = 0;
  for (const auto& o : game::outfits::all()) total += o.price;
  ASSERT_LE(total, kStart);
  for (int round = 0; round < 24; ++round) {
    // The child loops until the kill and never returns into the test, so it runs none of the
    // fixture's cleanup.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = open();
      for (;;) {
        // Both keys are reset in one transaction. With two separate writes, a kill in between
        // could leave 5000 coins beside outfits still owned, and the sum would come out too high.
        store->transaction([&] {
          store->setInt("Coins", kStart);
          store->setInt("OwnedOutfits", 0);
        });
        for (int i = 1; i < game::outfits::kCount; ++i) game::outfits::buy(*store, i);
      }
    }
    // The wait grows from 3 ms in round 0 to 42.1 ms in round 23.
    usleep(static_cast<useconds_t>(3000 + round * 1700));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that nothing writes to the folder while the parent
    // reads it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto store = open();
    if (!store->hasKey("Coins")) continue;  // killed before the first write
    int coins = store->getInt("Coins");
    int paid = 0;
    for (int i = 1; i < game::outfits::kCount; ++i)
      if (game::outfits::owns(*store, i)) paid += game::outfits::all()[i].price;
    EXPECT_GE(coins, 0) << "round " << round;
    // With only outfit 1 bought, for example, 4850 coins and 150 paid make 5000.
    EXPECT_EQ(coins + paid, kStart) << "round " << round;
  }
}

}  // namespace
