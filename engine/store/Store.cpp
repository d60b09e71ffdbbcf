#include "engine/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "engine/trace/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMemoryOnly = "; settings last only for this run";

enum class Opened { Ok, Corrupt, Failed };

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A statement left stepped would hold a read open, and an open read makes
// every checkpoint of this connection fail.
struct ResetOnExit {
  sqlite3_stmt* st;
  ~ResetOnExit() { sqlite3_reset(st); }
};

// The text stays alive until the statement has been stepped, so SQLite
// need not copy it. A null pointer would bind NULL instead of "".
void bindText(sqlite3_stmt* st, int index, std::string_view text) {
  sqlite3_bind_text(st, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* st, int index) {
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, index));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, index))) : std::string();
}

// Moves a corrupt store to a name not taken yet. Its companion files go
// first, so a move that stops halfway never pairs them with a fresh store.
bool moveAside(const std::string& path, std::string& aside, std::error_code& ec) {
  std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
  aside = base;
  std::error_code probe;
  for (int n = 2; fs::exists(aside, probe); ++n) aside = base + "-" + std::to_string(n);
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    if (!fs::exists(path + companion, probe)) continue;
    fs::rename(path + companion, aside + companion, ec);
    if (ec) return false;
  }
  fs::rename(path, aside, ec);
  return !ec;
}

// A file is only safe on disk once the directory entry naming it is too.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

struct Store::Db {
  struct Row {
    std::optional<int> ival;
    std::optional<std::string> sval;
  };

  sqlite3* db = nullptr;
  sqlite3_stmt* selectRow = nullptr;
  sqlite3_stmt* writeRow = nullptr;
  std::string error;  // why the last open or write failed

  ~Db() {
    sqlite3_finalize(selectRow);
    sqlite3_finalize(writeRow);
    sqlite3_close(db);  // the last connection also folds the log back in
  }

  Opened open(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) {
      error = "the file is read-only";
      return Opened::Failed;
    }
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT)"}) {
      rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return failed(rc);
    }
    rc = sqlite3_prepare_v2(db, "SELECT ival, sval FROM prefs WHERE key=?", -1, &selectRow, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, ival, sval) VALUES(?,?,?)", -1, &writeRow,
                              nullptr);
    return rc == SQLITE_OK ? Opened::Ok : failed(rc);
  }

  // Checks an existing file read-only: a connection that may write would
  // recover, and so empty, a log file lying beside a corrupt store before
  // it could be moved aside with it.
  Opened check(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db, 2000);
    return checkHealth();
  }

  Opened failed(int rc) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return isCorruption(rc) ? Opened::Corrupt : Opened::Failed;
  }

  Opened checkHealth() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    Opened result = Opened::Ok;
    if (rc != SQLITE_ROW) {
      result = failed(rc);
    } else if (std::string verdict = columnText(st, 0); verdict != "ok") {
      error = verdict;
      result = Opened::Corrupt;
    }
    sqlite3_finalize(st);
    return result;
  }

  std::optional<Row> find(std::string_view key) {
    ResetOnExit reset{selectRow};
    bindText(selectRow, 1, key);
    if (sqlite3_step(selectRow) != SQLITE_ROW) return std::nullopt;
    Row row;
    if (sqlite3_column_type(selectRow, 0) != SQLITE_NULL) row.ival = sqlite3_column_int(selectRow, 0);
    if (sqlite3_column_type(selectRow, 1) != SQLITE_NULL) row.sval = columnText(selectRow, 1);
    return row;
  }

  // One row per key: writing one kind of value clears the other.
  bool write(std::string_view key, std::optional<int> ival, std::optional<std::string_view> sval) {
    ResetOnExit reset{writeRow};
    bindText(writeRow, 1, key);
    if (ival) sqlite3_bind_int(writeRow, 2, *ival);
    else sqlite3_bind_null(writeRow, 2);
    if (sval) bindText(writeRow, 3, *sval);
    else sqlite3_bind_null(writeRow, 3);
    if (sqlite3_step(writeRow) == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db);
    return false;
  }
};

Store::Store(const std::string& dataDir, Log& log) : log_(log) {
  if (!dataDir.empty()) openFile(dataDir);
  if (!db_) {
    db_ = std::make_unique<Db>();
    db_->open(":memory:");
  }
}

Store::~Store() = default;

void Store::openFile(const std::string& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    log_.line(fmt::format("settings store: cannot create the data directory '{}': {}{}", dataDir, ec.message(),
                          kMemoryOnly));
    return;
  }
  std::string path = (fs::path(dataDir) / "settings.db").string();
  if (!moveAsideIfCorrupt(path)) return;
  auto db = std::make_unique<Db>();
  if (db->open(path) != Opened::Ok) {
    log_.line(fmt::format("settings store {} cannot be opened: {}{}", path, db->error, kMemoryOnly));
    return;
  }
  db_ = std::move(db);
  path_ = path;
}

bool Store::moveAsideIfCorrupt(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  auto probe = std::make_unique<Db>();
  Opened health = probe->check(path);
  std::string why = probe->error;
  probe.reset();  // closed before its files move
  if (health == Opened::Ok) return true;
  if (health == Opened::Failed) {
    log_.line(fmt::format("settings store {} cannot be opened: {}{}", path, why, kMemoryOnly));
    return false;
  }
  std::string aside;
  if (!moveAside(path, aside, ec)) {
    log_.line(fmt::format("settings store {} is corrupt ({}) and cannot be moved aside: {}{}", path, why,
                          ec.message(), kMemoryOnly));
    return false;
  }
  log_.line(fmt::format("settings store {} is corrupt; moved aside to {}; starting with defaults", path, aside));
  return true;
}

bool Store::hasKey(std::string_view key) const { return db_->find(key).has_value(); }

int Store::getInt(std::string_view key) const {
  auto row = db_->find(key);
  return row && row->ival ? *row->ival : 0;
}

std::string Store::getString(std::string_view key) const {
  auto row = db_->find(key);
  return row && row->sval ? *row->sval : std::string();
}

void Store::setInt(std::string_view key, int value) {
  reportWrite(key, std::to_string(value), db_->write(key, value, std::nullopt));
}

void Store::setString(std::string_view key, std::string_view value) {
  reportWrite(key, std::string(value), db_->write(key, std::nullopt, value));
}

void Store::reportWrite(std::string_view key, const std::string& text, bool written) {
  if (!written)
    log_.line(fmt::format("settings store {}: writing '{}' failed: {}", persistent() ? path_ : "in memory", key,
                          db_->error));
  for (const Observer& heard : observers_) heard(key, text);
}

void Store::save() {
  if (persistent()) {
    // With synchronous=NORMAL a checkpoint syncs the log before copying it
    // and the database after, so a full one leaves every value on disk.
    int rc = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) syncDirectory(fs::path(path_).parent_path());
    else log_.line(fmt::format("settings store {}: saving failed: {}", path_, sqlite3_errmsg(db_->db)));
  }
  for (const Observer& heard : observers_) heard("", "");
}

}  // namespace engine
