// A store whose file refuses writes, or is laid out wrongly: what the file
// holds is still read, refused writes stay in memory and are tried again,
// and nothing on disk is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void sql(const fs::path& db, const std::string& statements) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(h, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);
}

// Runs `body` on the store of `dataDir` in a child process and returns what
// it reported. `unprivileged` as root: the child first becomes another
// user, so that file permissions bind it as they bind a player.
std::string inChild(const std::function<std::string(Store&, Log&)>& body, const fs::path& dataDir, bool unprivileged) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    Trace trace;
    Log log(trace);
    log.setEcho(false);
    std::string report;
    {
      Store store(dataDir.string(), log);
      report = body(store, log);
    }
    if (write(fds[1], report.data(), report.size()) < 0) _exit(4);
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "child failed";
}

class StoreRefusalTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dir_ = fs::temp_directory_path() / ("ph-refusal-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir_);
    log_.setEcho(false);
    Store store(dir_.string(), log_);
    store.setInt("Coins", 300);
    store.setInt("LevelLock", 2);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  fs::path db() const { return dir_ / "settings.db"; }
  int storedCoins() { return Store(dir_.string(), log_).getInt("Coins"); }

  Trace trace_;
  Log log_{trace_};
  fs::path dir_;
};

// What the child sees of a store it may only read.
std::string readOnlyRun(Store& store, Log& log) {
  std::string r = "coins " + std::to_string(store.getInt("Coins")) + ", lock " +
                  std::to_string(store.getInt("LevelLock")) + (store.canSave() ? ", can save" : ", cannot save");
  bool took = store.setInt("Coins", 400);
  r += took ? ", write taken" : ", write held";
  r += ", coins " + std::to_string(store.getInt("Coins"));
  r += store.save() ? ", saved" : ", not saved";
  r += ", " + std::to_string(log.lines().size()) + " log lines";
  return r;
}

struct Refusal {
  const char* name;
  fs::perms folder, file;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class StoreReadOnlyTest : public StoreRefusalTest, public testing::WithParamInterface<Refusal> {};

TEST_P(StoreReadOnlyTest, ReadsWhatIsStoredAndHoldsNewWritesInMemory) {
  fs::permissions(db(), GetParam().file);
  fs::permissions(dir_, GetParam().folder);
  EXPECT_EQ(inChild(readOnlyRun, dir_, true),
            "coins 300, lock 2, cannot save, write held, coins 400, not saved, 2 log lines");
  fs::permissions(dir_, fs::perms::owner_all);
  fs::permissions(db(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(storedCoins(), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreReadOnlyTest,
                         testing::Values(Refusal{"ReadOnlyFile", fs::perms::all,
                                                 fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read},
                                         Refusal{"ReadOnlyFolder",
                                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                     fs::perms::others_read | fs::perms::others_exec,
                                                 fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read | fs::perms::others_read}),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A full disk, as a file-size limit: writes fail and are held, and the
// save after the disk has room again writes them.
TEST_F(StoreRefusalTest, WritesRefusedByAFullDiskAreWrittenAtTheNextSave) {
  auto run = [](Store& store, Log&) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit room{};
    getrlimit(RLIMIT_FSIZE, &room);
    rlimit full = room;
    full.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &full);
    std::string r = store.setInt("Coins", 400) ? "taken " : "held ";
    r += std::to_string(store.getInt("Coins"));
    r += store.save() ? ", saved" : ", not saved";
    r += store.canSave() ? ", can save" : ", cannot save";
    setrlimit(RLIMIT_FSIZE, &room);
    r += store.save() ? "; saved" : "; not saved";
    r += store.canSave() ? ", can save" : ", cannot save";
    return r;
  };
  EXPECT_EQ(inChild(run, dir_, false), "held 400, not saved, cannot save; saved, can save");
  EXPECT_EQ(storedCoins(), 400);
}

// A prefs table without its unique key would take every write as one more
// row and read back a stale one.
TEST_F(StoreRefusalTest, AStoreWithTheWrongSchemaIsMovedAsideAndAFreshOneStarts) {
  fs::remove(db());
  sql(db(), "CREATE TABLE prefs(key TEXT, ival INTEGER, sval TEXT); INSERT INTO prefs VALUES('Coins', 300, NULL);");
  std::string original = readBytes(db());
  Store store(dir_.string(), log_);
  EXPECT_EQ(store.getInt("Coins"), 0);
  store.setInt("Coins", 50);
  store.setInt("Coins", 60);
  EXPECT_EQ(store.getInt("Coins"), 60);
  EXPECT_TRUE(store.canSave());

  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().starts_with("settings.db.wrong-schema-")) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), original);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("has the wrong schema"), std::string::npos) << log_.lines()[0];
  EXPECT_NE(log_.lines()[0].find(aside[0].string()), std::string::npos) << log_.lines()[0];
}

// Another program, killed in the middle of a large transaction of rollback
// journal mode, leaves a hot journal and half-written pages (here a torn
// one, of the table both touch): the journal rolls them back, and the store
// is sound, not corrupt.
TEST_F(StoreRefusalTest, AHotJournalIsRolledBackNotTakenForCorruption) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* h = nullptr;
    if (sqlite3_open(db().c_str(), &h) != SQLITE_OK) _exit(1);
    // A tiny cache makes the transaction spill its pages into the file.
    sqlite3_exec(h, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN; UPDATE prefs SET ival = 0;", nullptr,
                 nullptr, nullptr);
    for (int k = 0; k < 2000; ++k)
      sqlite3_exec(
          h, ("INSERT INTO prefs VALUES('k" + std::to_string(k) + "', 1, '" + std::string(200, 'x') + "')").c_str(),
          nullptr, nullptr, nullptr);
    std::raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(fs::exists(dir_ / "settings.db-journal"));
  std::string bytes = readBytes(db());
  ASSERT_GT(bytes.size(), 3 * 4096u);
  std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xff');
  std::ofstream(db(), std::ios::binary | std::ios::trunc) << bytes;
  Store store(dir_.string(), log_);
  EXPECT_EQ(store.getInt("Coins"), 300);
  EXPECT_EQ(store.getInt("LevelLock"), 2);
  EXPECT_FALSE(store.hasKey("k1"));
  EXPECT_TRUE(log_.lines().empty()) << log_.lines()[0];
}

// A value another program stored wider than 32 bits reads as the nearest
// integer, not wrapped.
TEST_F(StoreRefusalTest, WideStoredIntegersReadAsTheNearestInteger) {
  sql(db(),
      "UPDATE prefs SET ival = 4294967298 WHERE key = 'Coins'; UPDATE prefs SET ival = -4294967296 WHERE key = "
      "'LevelLock';");
  Store store(dir_.string(), log_);
  EXPECT_EQ(store.getInt("Coins"), INT_MAX);
  EXPECT_EQ(store.getInt("LevelLock"), INT_MIN);
}

}  // namespace
}  // namespace engine
