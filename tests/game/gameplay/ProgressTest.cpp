#include "game/gameplay/Progress.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/store/Store.h"
#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

class ProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ph-progress-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    log_.setEcho(false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  engine::Trace trace_;
  engine::Log log_{trace_};
  fs::path dir_;
};

// Two games on one data folder, each winning level 1 again and again: every
// win is paid, none is written over by the other game.
TEST_F(ProgressTest, TwoGamesOnOneDataFolderLoseNoCoins) {
  constexpr int kGames = 2, kWins = 60;
  std::vector<pid_t> games;
  for (int g = 0; g < kGames; ++g) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Trace trace;
      engine::Log log(trace);
      log.setEcho(false);
      engine::Store store(dir_.string(), log);
      for (int i = 0; i < kWins; ++i) progress::completeLevel(store, 1);
      _exit(store.save() ? 0 : 1);
    }
    games.push_back(child);
  }
  for (pid_t child : games) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  engine::Store store(dir_.string(), log_);
  EXPECT_EQ(store.getInt(progress::kCoins), kGames * kWins * progress::kCoinsPerLevel);
  EXPECT_EQ(store.getInt(progress::kLevelLock), 2);
}

// A run started straight at the gameplay scene has no menu to give the
// store its defaults: its first win still unlocks level 2 and pays on top
// of the starting coins.
TEST_F(ProgressTest, AFreshStoresFirstWinUnlocksTheNextLevel) {
  engine::Store store("", log_);
  progress::completeLevel(store, 1);
  EXPECT_EQ(store.getInt(progress::kLevelLock), 2);

  engine::Store fresh("", log_);
  progress::giveDefaults(fresh, log_);
  progress::completeLevel(fresh, 1);
  EXPECT_EQ(fresh.getInt(progress::kLevelLock), 2);
  EXPECT_EQ(fresh.getInt(progress::kCoins), progress::kFirstCoins + progress::kCoinsPerLevel);
}

// The first coins go to a store that never held any; a total spent down to
// 0 stays 0.
TEST_F(ProgressTest, CoinsSpentToNothingAreNotGivenBack) {
  engine::Store fresh("", log_);
  progress::giveDefaults(fresh, log_);
  EXPECT_EQ(fresh.getInt(progress::kCoins), progress::kFirstCoins);
  fresh.setInt(progress::kCoins, 0);
  progress::giveDefaults(fresh, log_);
  EXPECT_EQ(fresh.getInt(progress::kCoins), 0);
}

}  // namespace
