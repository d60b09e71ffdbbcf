// The menu's wardrobe on the real content: buying with enough coins and
// with too few, choosing, and what is owned and worn after a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

TEST(WardrobeScenario, BuyWithEnoughAndTooFewCoinsThenRestartOwnedAndWorn) {
  std::string data = testFilesFolder() + "/data";
  std::filesystem::remove_all(data);  // a first install each time
  // 300 coins: SUNNY (150) is bought and worn; NERD (250) is then too dear.
  Outcome r = runScenario("wardrobe-buy.json", "", false, data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  int bought = r.find("prefs", {{"key", "Coins"}, {"value", 150}});
  ASSERT_GE(bought, 0);
  EXPECT_EQ(r.trace[bought + 1]["key"], "OwnedOutfits") << "paid and owned in the same breath";
  EXPECT_EQ(r.trace[bought + 1]["value"], 2);
  EXPECT_EQ(r.events("prefs", {{"key", "Outfit"}, {"value", 1}}).size(), 1u);
  EXPECT_EQ(r.events("text", {{"obj", "CoinsText"}, {"value", "150"}}).size(), 1u) << "the menu's total follows";
  EXPECT_EQ(r.events("text", {{"obj", "WardrobeMessage"}, {"value", "NOT ENOUGH COINS"}}).size(), 1u);
  EXPECT_EQ(r.events("prefs", {{"key", "Coins"}}).size(), 2u) << "the refused purchase took nothing";
  // SUNNY has no cap: the menu's picture of the player takes it off.
  EXPECT_EQ(r.events("active", {{"obj", "Cap"}, {"on", false}}).size(), 1u);

  Outcome again = runScenario("wardrobe-look.json", "", false, data);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.events("text", {{"obj", "OutfitPrice2"}, {"value", "WORN"}}).size(), 1u);
  EXPECT_EQ(again.events("text", {{"obj", "OutfitPrice1"}, {"value", "OWNED"}}).size(), 1u);
  EXPECT_EQ(again.events("text", {{"obj", "OutfitPrice4"}, {"value", "250"}}).size(), 1u);
  EXPECT_EQ(again.events("text", {{"obj", "WardrobeCoinsText"}, {"value", "150"}}).size(), 1u);
  EXPECT_EQ(again.events("active", {{"obj", "Cap"}, {"on", false}}).size(), 1u) << "worn from the first frame";
}

}  // namespace
