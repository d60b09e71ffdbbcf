#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, because the stream iterator then starts
// at its end.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // store opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The moved-aside database files, without their companions.
std::vector<fs::path> corruptCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // SQLite names these files after the database with a suffix. A moved log shares the prefix
    // tested below, so without this check one corruption would count as two copies.
    bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.starts_with("settings.db.corrupt-") && !companion) found.push_back(entry.path());
  }
  return found;
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests have names such as "WorksInMemory/NoDataDir"; the slash would make a
    // nested folder.
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps test runs going on at the same time out of each other's directories.
    dir_ = fs::temp_directory_path() / ("ph-store-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir_);
    log_.setEcho(false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<Store> open(const fs::path& dir) { return std::make_unique<Store>(dir.string(), log_); }

  Trace trace_;
  // Built from trace_, which must therefore be declared first.
  Log log_{trace_};
  fs::path dir_;
};

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopening) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"one", 1}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
  // These are texts that C strings or hand-quoted SQL would spoil. "nul" is built with its length
  // of 3, since the plain constructor would stop after the "a".
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"plain", "Player"},
      {"utf8", "h\xc3\xa9llo \xe2\x98\x83"},
      {"quotes", "it's \"fine\""},
      {"nul", std::string("a\0b", 3)},
  };
  auto expectAll = [&](Store& store) {
    for (const auto& [key, value] : ints) EXPECT_EQ(store.getInt(key), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store.getString(key), value) << key;
  };

  auto store = open(dir_);
  ASSERT_TRUE(store->persistent());
  for (const auto& [key, value] : ints) store->setInt(key, value);
  for (const auto& [key, value] : strings) store->setString(key, value);
  expectAll(*store);

  // Closes the first store before the second is made. Assigning open() straight away would
  // construct the new one while the old one was still open.
  store.reset();
  store = open(dir_);
  expectAll(*store);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(StoreTest, AbsentKeysAndTheOtherKindReadAsDefaults) {
  auto store = open(dir_);
  EXPECT_EQ(store->getInt("coins"), 0);
  EXPECT_EQ(store->getString("coins"), "");
  EXPECT_FALSE(store->hasKey("coins"));

  store->setString("name", "7");
  // The text "7" is not converted: a key holding a string reads as 0 through getInt.
  EXPECT_EQ(store->getInt("name"), 0);
  EXPECT_TRUE(store->hasKey("name"));

  // A key holds one value: the last write decides its kind.
  store->setInt("level", 5);
  // Replaces the number instead of standing beside it, so getInt falls back to 0 until an int is
  // written again.
  store->setString("level", "five");
  EXPECT_EQ(store->getInt("level"), 0);
  EXPECT_EQ(store->getString("level"), "five");
  store->setInt("level", 6);
  EXPECT_EQ(store->getString("level"), "");
  EXPECT_EQ(store->getInt("level"), 6);

  // An empty view is the empty key, not a missing one.
  store->setInt(std::string_view(), 3);
  // The view written above has a null data pointer and this one has not; both must name the same
  // key.
  EXPECT_EQ(store->getInt(""), 3);
}

// The child writes and is killed; it never closes the store. The parent
// reopens it and must find every value, whether or not the child saved.
TEST_F(StoreTest, KilledProcessKeepsEveryWrite) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved before the kill" : "killed without saving");
    fs::path dir = dir_ / (save ? "saved" : "unsaved");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child builds its own log and store and must not return into the test runner it
      // inherited from the fork.
      Trace trace;
      Log log(trace);
      log.setEcho(false);
      Store store(dir.string(), log);
      store.setInt("coins", 42);
      store.setString("hat", "red");
      if (save) store.save();
      // SIGKILL cannot be caught, so no destructor runs and the store is never closed. Should the
      // raise fail, the exit below makes the parent's signal check fail.
      std::raise(SIGKILL);
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // A clean close would have removed the log file.
    EXPECT_TRUE(fs::exists(dir / "settings.db-wal"));

    auto store = open(dir);
    EXPECT_EQ(store->getInt("coins"), 42);
    EXPECT_EQ(store->getString("hat"), "red");
  }
}

// A kill before a transaction's end leaves the values it found.
TEST_F(StoreTest, AKillInsideATransactionLeavesWhatItFound) {
  fs::path dir = dir_ / "killed";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Trace trace;
    Log log(trace);
    log.setEcho(false);
    Store s(dir.string(), log);
    s.setInt("coins", 300);
    s.transaction([&] {
      s.setInt("coins", 150);
      std::raise(SIGKILL);
      s.setInt("owned", 2);
    });
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  auto reopened = open(dir);
  EXPECT_EQ(reopened->getInt("coins"), 300);
  EXPECT_FALSE(reopened->hasKey("owned"));
}

// After a save the database file alone holds the values, without the log.
TEST_F(StoreTest, SaveFoldsValuesIntoTheDatabaseFile) {
  auto store = open(dir_ / "live");
  store->setInt("coins", 9);
  EXPECT_EQ(store->getInt("coins"), 9);  // a read just before must not hold the save up
  store->save();

  fs::create_directories(dir_ / "copy");
  // Copies only the main file while the live store is still open. Values that were still in the
  // write-ahead log would be missing from the copy.
  fs::copy_file(dir_ / "live" / "settings.db", dir_ / "copy" / "settings.db");
  auto copy = open(dir_ / "copy");
  EXPECT_EQ(copy->getInt("coins"), 9);
  EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

TEST_F(StoreTest, ObserverHearsWritesAndSaves) {
  auto store = open(dir_);
  std::vector<std::string> heard;
  store->setObserver([&](const Store::Write& w) {
    // An int write carries ival; otherwise the text is in sval.
    std::string value = w.ival ? std::to_string(*w.ival) : std::string(w.sval);
    heard.push_back(std::string(w.key) + "=" + value + (w.ok ? "" : " refused"));
  });
  store->setInt("coins", -3);
  store->setString("hat", "red");
  store->save();
  // The last entry is the save: it is reported with an empty key, no ival and empty text, which
  // prints as "=".
  EXPECT_EQ(heard, (std::vector<std::string>{"coins=-3", "hat=red", "="}));
}

// A transaction's writes reach the file all or none, and observers hear
// them once it committed, not when they were taken.
TEST_F(StoreTest, ATransactionCommitsWholeOrRollsBackWhole) {
  auto store = open(dir_);
  std::vector<std::string> heard;
  store->setObserver([&](const Store::Write& w) { heard.push_back(std::string(w.key) + (w.ok ? "" : " refused")); });
  EXPECT_TRUE(store->transaction([&] {
    store->setInt("coins", 150);
    store->transaction([&] { store->setInt("lock", 2); });
    EXPECT_EQ(store->getInt("lock"), 2);  // its own writes read back at once
    EXPECT_TRUE(heard.empty());
  }));
  EXPECT_EQ(heard, (std::vector<std::string>{"coins", "lock"}));

  EXPECT_THROW(store->transaction([&] {
    store->setInt("coins", 999);
    throw std::runtime_error("stopped halfway");
  }),
               std::runtime_error);
  store.reset();
  store = open(dir_);
  EXPECT_EQ(store->getInt("coins"), 150);
  EXPECT_EQ(store->getInt("lock"), 2);
}

struct CorruptCase {
  const char* name;
  void (*damage)(const fs::path& dir);  // leaves a corrupt store in `dir`
  // Set where the damage also leaves a "-wal" file, whose bytes must be moved along with the
  // database.
  bool withLog;
};
// Makes googletest print the case name instead of the bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

void writeGarbage(const fs::path& dir) {
  fs::create_directories(dir);
  std::string garbage;
  for (int k = 0; k < 200; ++k) garbage += "this is not a settings store\n";
  writeBytes(dir / "settings.db", garbage);
  writeBytes(dir / "settings.db-wal", "stray log bytes");
}

// A real store whose first table page is overwritten: the header still says
// SQLite, only the check finds the damage.
void damagePage(const fs::path& dir) {
  {
    // This block closes the store before its file is read below. Its separate log keeps the
    // fixture's log empty, so the test can expect exactly one line.
    Trace trace;
    Log log(trace);
    Store store(dir.string(), log);
    // The values alone take 12,000 bytes; with their keys they fill more than the three 4096-byte
    // pages checked for below.
    for (int k = 0; k < 300; ++k) store.setString("key" + std::to_string(k), std::string(40, 'x'));
  }
  std::string bytes = readBytes(dir / "settings.db");
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Overwrites bytes 4096 to 8191, the second page, and leaves the first page with the SQLite
  // header as it was.
  std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xff');
  writeBytes(dir / "settings.db", bytes);
}

class StoreCorruptTest : public StoreTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(StoreCorruptTest, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
  fs::path dir = dir_ / "data";
  ASSERT_NO_FATAL_FAILURE(GetParam().damage(dir));
  const std::string original = readBytes(dir / "settings.db");
  const std::string originalLog = GetParam().withLog ? readBytes(dir / "settings.db-wal") : "";

  auto store = open(dir);
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(store->movedAside());
  EXPECT_FALSE(store->hasKey("key1"));

  auto copies = corruptCopies(dir);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(readBytes(copies[0]), original);
  if (GetParam().withLog) {
    EXPECT_EQ(readBytes(copies[0].string() + "-wal"), originalLog);
  }
  std::string path = (dir / "settings.db").string();
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "settings store " + path + " is corrupt; moved aside to " + copies[0].string() +
                                 "; starting with defaults");

  store->setInt("coins", 4);
  store.reset();
  auto reopened = open(dir);
  EXPECT_EQ(reopened->getInt("coins"), 4);
  EXPECT_FALSE(reopened->movedAside());
}

INSTANTIATE_TEST_SUITE_P(Damage, StoreCorruptTest,
                         testing::Values(CorruptCase{"NotADatabase", writeGarbage, true},
                                         CorruptCase{"DamagedPage", damagePage, false}),
                         [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// Storage under the file that refuses it (a browser's IndexedDB) stops the
// store from promising saves while the file still takes every write.
TEST_F(StoreTest, RefusingBackingStorageCannotSaveUntilItTakesTheFileAgain) {
  auto store = open(dir_);
  ASSERT_TRUE(store->canSave());
  store->setBackingFailed(true);
  EXPECT_TRUE(store->setInt("coins", 9));
  EXPECT_FALSE(store->canSave());
  EXPECT_EQ(store->getInt("coins"), 9);
  store->setBackingFailed(false);
  EXPECT_TRUE(store->canSave());
}

// Two corruptions within one second must not share a name for the copy.
TEST_F(StoreTest, EveryCorruptCopyIsKept) {
  for (std::string garbage : {"first garbage", "second garbage"}) {
    fs::create_directories(dir_);
    writeBytes(dir_ / "settings.db", garbage + std::string(600, '!'));
    // The returned store is destroyed at once, so nothing holds the file when the next round
    // overwrites it.
    open(dir_);
  }
  auto copies = corruptCopies(dir_);
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> starts;
  for (const auto& copy : copies) starts.push_back(readBytes(copy).substr(0, 5));
  // Directory order is unspecified, so the five-letter starts are sorted before they are compared.
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(starts, (std::vector<std::string>{"first", "secon"}));
}

// An empty file (a store made but never written) is a fresh store, not a
// corrupt one.
TEST_F(StoreTest, EmptyFileIsAFreshStore) {
  fs::create_directories(dir_);
  writeBytes(dir_ / "settings.db", "");
  // The temporary store closes at the end of this statement, so the next line reads the value from
  // disk.
  open(dir_)->setInt("coins", 7);
  EXPECT_EQ(open(dir_)->getInt("coins"), 7);
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_TRUE(corruptCopies(dir_).empty());
}

struct MemoryOnlyCase {
  const char* name;
  // Prepares the test directory and returns the data dir to open.
  std::function<fs::path(const fs::path&)> prepare;
  const char* logged;  // part of the one log line, or null for none
};
void PrintTo(const MemoryOnlyCase& c, std::ostream* os) { *os << c.name; }

class StoreMemoryOnlyTest : public StoreTest, public testing::WithParamInterface<MemoryOnlyCase> {};

// A store that cannot live on disk still works for the run, says why
// once, and takes nothing that was there for corrupt.
TEST_P(StoreMemoryOnlyTest, WorksInMemory) {
  fs::create_directories(dir_);
  // The result may differ from the test directory: it can be empty or a path that cannot be
  // created.
  fs::path dataDir = GetParam().prepare(dir_);
  Store store(dataDir.string(), log_);
  EXPECT_FALSE(store.persistent());
  store.setInt("coins", 12);
  store.setString("hat", "red");
  // Saving with no disk behind the store must not add a second log line.
  store.save();
  EXPECT_EQ(store.getInt("coins"), 12);
  EXPECT_EQ(store.getString("hat"), "red");

  if (GetParam().logged) {
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find(GetParam().logged), std::string::npos) << log_.lines()[0];
    EXPECT_NE(log_.lines()[0].find(dataDir.string()), std::string::npos) << log_.lines()[0];
  } else {
    EXPECT_TRUE(log_.lines().empty());
  }
  EXPECT_TRUE(corruptCopies(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreMemoryOnlyTest,
    testing::Values(MemoryOnlyCase{"NoDataDir", [](const fs::path&) { return fs::path(); }, nullptr},
                    MemoryOnlyCase{"DataDirUnderAFile",
                                   [](const fs::path& dir) {
                                     // A regular file in the path stops directory creation for
                                     // root too, which file permissions would not.
                                     writeBytes(dir / "blocker", "a file, not a folder");
                                     return dir / "blocker" / "data";
                                   },
                                   "cannot create the data directory"},
                    MemoryOnlyCase{"StorePathIsAFolder",
                                   [](const fs::path& dir) {
                                     // A folder takes the database's own name, so the directory is
                                     // usable but SQLite cannot open the store.
                                     fs::create_directories(dir / "settings.db");
                                     return dir;
                                   },
                                   "cannot be opened"}),
    [](const testing::TestParamInfo<MemoryOnlyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
