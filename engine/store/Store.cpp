#include "engine/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "engine/trace/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeld = "; progress is kept in memory until it can be saved";

enum class Opened { Ok, Corrupt, WrongSchema, Failed };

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

// Moves an unusable store to a name not taken yet (`why` in it). Its
// companion files go first, so a move that stops halfway never pairs them
// with a fresh store.
bool moveAside(const std::string& path, const char* why, std::string& aside, std::error_code& ec) {
  std::string base = path + "." + why + "-" + std::to_string(std::time(nullptr));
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
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A read-only connection that ignores the log files: the only way to read
// a store in a folder where SQLite may not create them.
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  return uri + "?immutable=1";
}

// Our table: the three columns, and a unique key so that a write replaces
// the row of its key instead of adding a second one.
constexpr const char* kSchemaCheck =
    "SELECT (SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'ival', 'sval')) = 3 AND "
    "EXISTS (SELECT 1 FROM pragma_index_list('prefs') AS i WHERE i.\"unique\" = 1 AND "
    "(SELECT group_concat(name) FROM pragma_index_info(i.name)) = 'key')";

}  // namespace

struct Store::Db {
  static constexpr int kBusyMs = 2000, kRetryMs = 5;
  sqlite3* db = nullptr;
  sqlite3_stmt* selectRow = nullptr;
  sqlite3_stmt* writeRow = nullptr;
  bool readOnly = false;
  std::string error;  // why the last open or write failed

  ~Db() {
    sqlite3_finalize(selectRow);
    sqlite3_finalize(writeRow);
    sqlite3_close(db);  // the last connection also folds the log back in
  }

  // Read-write when the file and folder allow it, else read-only.
  Opened open(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db, kBusyMs);
    readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly)
      for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT)"}) {
        rc = execPatiently(sql);
        if (rc != SQLITE_OK) return failed(rc);
      }
    return prepare();
  }

  // Turning a new file to WAL mode needs the file to itself, and SQLite
  // answers "locked" at once instead of waiting, so a second game opening
  // the same new store waits here as long as the busy timeout would.
  int execPatiently(const char* sql) {
    int rc = SQLITE_BUSY;
    for (int waited = 0; rc == SQLITE_BUSY && waited <= kBusyMs; waited += kRetryMs) {
      rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      if (rc == SQLITE_BUSY) sqlite3_sleep(kRetryMs);
    }
    return rc;
  }

  Opened openImmutable(const std::string& path) {
    int rc = openReadOnly(path, true);
    if (rc != SQLITE_OK) return failed(rc);
    readOnly = true;
    return prepare();
  }

  int openReadOnly(const std::string& path, bool immutable) {
    if (immutable)
      return sqlite3_open_v2(immutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    return sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  }

  // Checks an existing file read-only: a connection that may write would
  // recover, and so empty, a log file lying beside a corrupt store before
  // it could be moved aside with it.
  Opened check(const std::string& path, bool immutable) {
    int rc = openReadOnly(path, immutable);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db, kBusyMs);
    Opened health = checkHealth();
    if (health != Opened::Ok) return health;
    return hasTable() && !integer(kSchemaCheck) ? wrongSchema() : health;
  }

  // A rollback journal left by a program killed mid-transaction is hot:
  // only a connection that may write rolls it back, and until then the
  // file holds that program's half-written pages. (A log of WAL mode is
  // another matter: see check.)
  void rollBackJournal(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
    sqlite3_busy_timeout(db, kBusyMs);
    integer("SELECT count(*) FROM sqlite_master");
  }

  Opened failed(int rc) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return isCorruption(rc) ? Opened::Corrupt : Opened::Failed;
  }

  Opened wrongSchema() {
    error = "its prefs table is not laid out as (key unique, ival, sval)";
    return Opened::WrongSchema;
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

  // The first column of a one-row query; 0 when it fails.
  int integer(const char* sql) {
    sqlite3_stmt* st = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
  }

  bool hasTable() { return integer("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'") > 0; }

  // A read is tried at once: a store in a folder where SQLite may not make
  // its log files opens fine and fails at the first read.
  Opened prepare() {
    if (!hasTable()) return readOnly ? wrongSchema() : failed(sqlite3_errcode(db));
    int rc = sqlite3_prepare_v2(db, "SELECT ival, sval FROM prefs WHERE key=?", -1, &selectRow, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, ival, sval) VALUES(?,?,?)", -1, &writeRow,
                              nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    ResetOnExit reset{selectRow};
    bindText(selectRow, 1, "");
    rc = sqlite3_step(selectRow);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Opened::Ok : failed(rc);
  }

  std::optional<Row> find(std::string_view key) {
    ResetOnExit reset{selectRow};
    bindText(selectRow, 1, key);
    if (sqlite3_step(selectRow) != SQLITE_ROW) return std::nullopt;
    Row row;
    // A value written by anything else may not fit: it reads as the
    // nearest integer that does, never wrapped.
    if (sqlite3_column_type(selectRow, 0) != SQLITE_NULL)
      row.ival = static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(selectRow, 0), INT_MIN, INT_MAX));
    if (sqlite3_column_type(selectRow, 1) != SQLITE_NULL) row.sval = columnText(selectRow, 1);
    return row;
  }

  // One row per key: writing one kind of value clears the other.
  bool write(std::string_view key, const Row& row) {
    ResetOnExit reset{writeRow};
    bindText(writeRow, 1, key);
    if (row.ival) sqlite3_bind_int(writeRow, 2, *row.ival);
    else sqlite3_bind_null(writeRow, 2);
    if (row.sval) bindText(writeRow, 3, *row.sval);
    else sqlite3_bind_null(writeRow, 3);
    if (sqlite3_step(writeRow) == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db);
    return false;
  }

  bool exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
  }

  // With synchronous=NORMAL a checkpoint syncs the log before copying it
  // and the database after, so a full one leaves every value on disk.
  bool checkpoint() {
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
  }
};

Store::Store(const std::string& dataDir, Log& log) : dataDir_(dataDir), log_(log) {
  if (!dataDir.empty()) openFile();
  if (!db_) {
    db_ = std::make_unique<Db>();
    db_->open(":memory:");
  }
}

Store::~Store() = default;

void Store::openFile() {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  if (ec) {
    tell(fmt::format("settings store: cannot create the data directory '{}': {}{}", dataDir_, ec.message(), kHeld));
    return;
  }
  std::string path = (fs::path(dataDir_) / "settings.db").string();
  if (moveAsideIfUnusable(path)) openDb(path);
}

bool Store::openDb(const std::string& path) {
  auto db = std::make_unique<Db>();
  if (db->open(path) != Opened::Ok) {
    std::string why = db->error;
    db = std::make_unique<Db>();
    if (!fs::exists(path) || db->openImmutable(path) != Opened::Ok) {
      tell(fmt::format("settings store {} cannot be opened: {}{}", path, why, kHeld));
      return false;
    }
  }
  if (db->readOnly) tell(fmt::format("settings store {} can only be read{}", path, kHeld));
  db_ = std::move(db);
  path_ = path;
  return true;
}

bool Store::moveAsideIfUnusable(const std::string& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return true;
  // Opening a FIFO would wait for a writer forever.
  if (!fs::is_regular_file(status)) {
    tell(fmt::format("settings store {} cannot be opened: it is not a regular file{}", path, kHeld));
    return false;
  }
  if (fs::exists(path + "-journal", ec)) Db().rollBackJournal(path);
  auto probe = std::make_unique<Db>();
  Opened health = probe->check(path, false);
  if (health == Opened::Failed) {
    // A read-only folder: SQLite cannot make the files it reads through.
    probe = std::make_unique<Db>();
    health = probe->check(path, true);
  }
  std::string why = probe->error;
  probe.reset();  // closed before its files move
  if (health == Opened::Ok) return true;
  if (health == Opened::Failed) {
    tell(fmt::format("settings store {} cannot be opened: {}{}", path, why, kHeld));
    return false;
  }
  const char* kind = health == Opened::Corrupt ? "corrupt" : "wrong-schema";
  std::string what = health == Opened::Corrupt ? "is corrupt" : "has the wrong schema";
  std::string aside;
  if (!moveAside(path, kind, aside, ec)) {
    tell(
        fmt::format("settings store {} {} ({}) and cannot be moved aside: {}{}", path, what, why, ec.message(), kHeld));
    return false;
  }
  movedAside_ = true;
  if (health == Opened::Corrupt)
    log_.line(fmt::format("settings store {} is corrupt; moved aside to {}; starting with defaults", path, aside));
  else
    log_.line(fmt::format("settings store {} has the wrong schema ({}); moved aside to {}; starting with defaults",
                          path, why, aside));
  return true;
}

void Store::tell(const std::string& line) {
  if (!retrying_) log_.line(line);
}

bool Store::canSave() const {
  return dataDir_.empty() || (persistent() && !db_->readOnly && held_.empty() && !backingFailed_);
}

std::optional<Store::Row> Store::find(std::string_view key) const {
  if (auto it = held_.find(key); it != held_.end()) return it->second;
  return db_->find(key);
}

bool Store::hasKey(std::string_view key) const { return find(key).has_value(); }

int Store::getInt(std::string_view key) const {
  auto row = find(key);
  return row && row->ival ? *row->ival : 0;
}

std::string Store::getString(std::string_view key) const {
  auto row = find(key);
  return row && row->sval ? *row->sval : std::string();
}

void Store::notify(const Write& w) const {
  for (const Observer& heard : observers_) heard(w);
}

void Store::notify(std::string_view key, const Row& row, bool ok) const {
  notify(Write{key, row.ival, row.sval ? std::string_view(*row.sval) : std::string_view(), ok});
}

bool Store::setInt(std::string_view key, int value) { return put(key, Row{value, std::nullopt}); }

bool Store::setString(std::string_view key, std::string_view value) {
  return put(key, Row{std::nullopt, std::string(value)});
}

bool Store::put(std::string_view key, const Row& row) {
  bool ok = write(key, row);
  if (pending_) pending_->push_back(Pending{std::string(key), row, ok});
  else notify(key, row, ok);
  return ok;
}

bool Store::transaction(const std::function<void()>& body) {
  if (pending_) {
    body();
    return true;
  }
  // A file that cannot be written takes the writes one by one, held.
  bool began = (dataDir_.empty() || (persistent() && !db_->readOnly)) && db_->exec("BEGIN IMMEDIATE");
  std::vector<Pending> writes;
  pending_ = &writes;
  try {
    body();
  } catch (...) {
    pending_ = nullptr;
    if (began) db_->exec("ROLLBACK");
    throw;
  }
  pending_ = nullptr;
  bool committed = !began || db_->exec("COMMIT");
  if (!committed) {
    std::string why = db_->error;
    db_->exec("ROLLBACK");
    if (persistent()) log_.line(fmt::format("settings store {}: a transaction failed: {}{}", path_, why, kHeld));
    for (const Pending& w : writes) held_.insert_or_assign(w.key, w.row);
  }
  bool ok = committed;
  for (const Pending& w : writes) {
    notify(w.key, w.row, committed && w.ok);
    ok = ok && w.ok;
  }
  return ok;
}

// A write the file refuses is held, so the run goes on with it and the
// next save tries it again.
bool Store::write(std::string_view key, const Row& row) {
  bool toFile = dataDir_.empty() || persistent();
  if (toFile && db_->write(key, row)) {
    if (auto it = held_.find(key); it != held_.end()) held_.erase(it);
    return dataDir_.empty() || !db_->readOnly;
  }
  if (held_.empty() && persistent())
    log_.line(fmt::format("settings store {}: writing '{}' failed: {}{}", path_, key, db_->error, kHeld));
  held_.insert_or_assign(std::string(key), row);
  return false;
}

bool Store::writeHeld() {
  for (auto it = held_.begin(); it != held_.end();) {
    if (!db_->write(it->first, it->second)) return false;
    it = held_.erase(it);
  }
  return true;
}

bool Store::save() {
  bool ok = true;
  if (!dataDir_.empty()) {
    bool couldSave = canSave();
    // The folder or file may have become writable, or the disk got room.
    if (!persistent() || db_->readOnly) {
      auto kept = std::move(db_);
      std::string keptPath = path_;
      retrying_ = true;  // the reason was told once already
      openFile();
      retrying_ = false;
      if (!db_) db_ = std::move(kept), path_ = keptPath;
    }
    ok = persistent() && !db_->readOnly && writeHeld() && db_->checkpoint();
    if (ok) syncDirectory(fs::path(path_).parent_path());
    if (ok && !couldSave) log_.line(fmt::format("settings store {}: saved again", path_));
    if (!ok && couldSave && persistent())
      log_.line(fmt::format("settings store {}: saving failed: {}{}", path_, db_->error, kHeld));
  }
  notify(Write{"", std::nullopt, {}, ok});
  return ok;
}

}  // namespace engine
