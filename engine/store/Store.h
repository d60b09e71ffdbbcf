#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// Persistent integer and string values by key, in `settings.db` of the data
// directory. Every write is committed at once, so a crash never loses a
// value that was written; `save` also makes sure it reached the disk. A
// corrupt file, or one laid out for another program, is moved aside, never
// overwritten.
//
// When the file refuses writes (a full disk, a read-only file or folder)
// the store still reads what the file holds, read-only if need be, keeps
// the refused writes in memory on top of it, and tries them again at each
// save.
class Store {
 public:
  // One write as the store took it: `key` empty for a save; an integer, a
  // string or neither (a save); `ok` false when it did not reach the file.
  struct Write {
    std::string_view key;
    std::optional<int> ival;
    std::string_view sval;
    bool ok;
  };
  using Observer = std::function<void(const Write&)>;

  // Opens (or creates) the store of `dataDir`. An empty dataDir gives a
  // store in memory only, by choice.
  Store(const std::string& dataDir, Log& log);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int getInt(std::string_view key) const;             // 0 when absent or a string
  std::string getString(std::string_view key) const;  // "" when absent or an integer
  bool hasKey(std::string_view key) const;
  // False when the value is held in memory only, for now.
  bool setInt(std::string_view key, int value);
  bool setString(std::string_view key, std::string_view value);
  // Runs `body`, reads and writes of this store, as one transaction of the
  // file: no other program's write lands between its reads and its writes,
  // and its writes reach the file all or none. Observers hear them once it
  // committed. False when some write is held in memory (as a refused write
  // is) or the commit failed, which holds them all. A transaction inside
  // another is part of it.
  bool transaction(const std::function<void()>& body);
  // Writes what was held back, then syncs the file; false when something
  // is still held in memory or the sync failed.
  bool save();

  // False when the values live in memory only, by choice or because no
  // file could be opened.
  bool persistent() const { return !path_.empty(); }
  // False while the player's progress cannot reach the disk: writes are
  // being held in memory, or the file can only be read.
  bool canSave() const;
  // The storage under the file refuses it for now (a browser's IndexedDB
  // that is missing, refusing or full): progress cannot be saved, though
  // the file itself takes every write.
  void setBackingFailed(bool failed) { backingFailed_ = failed; }
  // Whether an unreadable file was moved aside when the store opened.
  bool movedAside() const { return movedAside_; }
  // The database file; empty in memory.
  const std::string& path() const { return path_; }

  // Replaces every observer with `f`.
  void setObserver(Observer f) { observers_ = {std::move(f)}; }
  // Adds one beside those already heard from.
  void addObserver(Observer f) { observers_.push_back(std::move(f)); }

 private:
  struct Db;
  struct Row {
    std::optional<int> ival;
    std::optional<std::string> sval;
  };
  // A write taken inside a transaction, told to observers at its end.
  struct Pending {
    std::string key;
    Row row;
    bool ok;
  };
  void openFile();
  bool put(std::string_view key, const Row& row);
  void notify(std::string_view key, const Row& row, bool ok) const;
  // False when the file can be neither used nor moved aside (logged).
  bool moveAsideIfUnusable(const std::string& path);
  // Opens the file read-write, or at least read-only; false when neither.
  bool openDb(const std::string& path);
  bool write(std::string_view key, const Row& row);
  bool writeHeld();
  // Logs a line about opening the file, once: not again on every retry.
  void tell(const std::string& line);
  void notify(const Write& w) const;
  std::optional<Row> find(std::string_view key) const;

  std::string dataDir_;
  std::unique_ptr<Db> db_;
  Log& log_;
  std::string path_;
  // Writes the file refused, newest value per key, read before the file.
  std::map<std::string, Row, std::less<>> held_;
  bool retrying_ = false;
  std::vector<Pending>* pending_ = nullptr;  // while a transaction runs
  bool backingFailed_ = false;
  bool movedAside_ = false;
  std::vector<Observer> observers_;
};

}  // namespace engine
