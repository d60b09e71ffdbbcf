#include "engine/store/Store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/trace/Log.h"

namespace engine {

namespace fs = std::filesystem;

struct Store::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  bool onDisk = false;
  ~Db() {
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    if (db) sqlite3_close(db);
  }
};

static bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

static bool healthy(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  return ok;
}

// Opens and prepares a database; null when the file is not a sound store.
static std::unique_ptr<Store::Db> openDb(const std::string& path) {
  auto d = std::make_unique<Store::Db>();
  if (sqlite3_open_v2(path.c_str(), &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return nullptr;
  sqlite3_busy_timeout(d->db, 2000);
  if (!healthy(d->db) || !exec(d->db, "PRAGMA journal_mode=WAL") || !exec(d->db, "PRAGMA synchronous=NORMAL") ||
      !exec(d->db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT)"))
    return nullptr;
  if (sqlite3_prepare_v2(d->db, "SELECT ival, sval FROM prefs WHERE key=?", -1, &d->get, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(d->db, "INSERT OR REPLACE INTO prefs(key, ival, sval) VALUES(?,?,?)", -1, &d->put, nullptr) != SQLITE_OK)
    return nullptr;
  return d;
}

Store::Store(const std::string& dataDir, Log& log) : log_(log) {
  std::error_code ec;
  std::string path;
  if (!dataDir.empty()) {
    fs::create_directories(dataDir, ec);
    path = (fs::path(dataDir) / "settings.db").string();
  }
  if (!path.empty() && !ec) {
    db_ = openDb(path);
    if (!db_ && fs::exists(path)) {
      std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
      fs::rename(path, aside, ec);
      for (const char* extra : {"-wal", "-shm"}) {
        std::error_code ignore;
        if (fs::exists(path + extra)) fs::rename(path + extra, aside + extra, ignore);
      }
      if (!ec) {
        log_.line("settings store " + path + " is corrupt; moved aside to " + aside + "; starting with defaults");
        db_ = openDb(path);
      }
    }
    if (db_) db_->onDisk = true;
  }
  if (!db_) {
    log_.line("settings store in '" + dataDir + "' cannot be written; settings last only for this run");
    db_ = openDb(":memory:");
  }
}

Store::~Store() {
  if (db_ && db_->onDisk) exec(db_->db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

bool Store::persistent() const { return db_ && db_->onDisk; }

bool Store::hasKey(std::string_view key) const {
  if (!db_) return false;
  sqlite3_reset(db_->get);
  sqlite3_bind_text(db_->get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(db_->get) == SQLITE_ROW;
}

int Store::getInt(std::string_view key) const {
  if (!db_) return 0;
  sqlite3_reset(db_->get);
  sqlite3_bind_text(db_->get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(db_->get) != SQLITE_ROW || sqlite3_column_type(db_->get, 0) == SQLITE_NULL) return 0;
  return sqlite3_column_int(db_->get, 0);
}

std::string Store::getString(std::string_view key) const {
  if (!db_) return "";
  sqlite3_reset(db_->get);
  sqlite3_bind_text(db_->get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(db_->get) != SQLITE_ROW || sqlite3_column_type(db_->get, 1) == SQLITE_NULL) return "";
  return reinterpret_cast<const char*>(sqlite3_column_text(db_->get, 1));
}

void Store::write(std::string_view key, const int* ival, const std::string_view* sval) {
  sqlite3_stmt* st = db_->put;
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (ival) sqlite3_bind_int(st, 2, *ival);
  else sqlite3_bind_null(st, 2);
  if (sval) sqlite3_bind_text(st, 3, sval->data(), static_cast<int>(sval->size()), SQLITE_TRANSIENT);
  else sqlite3_bind_null(st, 3);
  if (sqlite3_step(st) != SQLITE_DONE)
    log_.line("settings store: writing '" + std::string(key) + "' failed: " + sqlite3_errmsg(db_->db));
}

void Store::setInt(std::string_view key, int value) {
  write(key, &value, nullptr);
  if (observer_) observer_(key, std::to_string(value));
}

void Store::setString(std::string_view key, std::string_view value) {
  write(key, nullptr, &value);
  if (observer_) observer_(key, std::string(value));
}

void Store::save() {
  // A full checkpoint with a synchronous commit puts everything on disk.
  if (db_->onDisk) {
    exec(db_->db, "PRAGMA synchronous=FULL");
    exec(db_->db, "PRAGMA wal_checkpoint(FULL)");
    exec(db_->db, "PRAGMA synchronous=NORMAL");
  }
  if (observer_) observer_("", "");
}

}  // namespace engine
