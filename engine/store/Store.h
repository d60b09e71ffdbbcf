#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// Persistent integer and string values by key, in `settings.db` of the data
// directory. Every write is committed at once, so a crash never loses a
// value that was written; `save` also makes sure it reached the disk. A
// corrupt file is moved aside, never overwritten.
class Store {
 public:
  // Hears every write (key, value as text) and every save (empty key).
  using Observer = std::function<void(std::string_view key, const std::string& value)>;

  // Opens (or creates) the store of `dataDir`. An empty dataDir gives a
  // store in memory only; so does one that cannot be written (logged).
  Store(const std::string& dataDir, Log& log);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int getInt(std::string_view key) const;  // 0 when absent or a string
  std::string getString(std::string_view key) const;  // "" when absent or an integer
  bool hasKey(std::string_view key) const;
  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  void save();

  // False when the values live in memory only and end with the run.
  bool persistent() const { return !path_.empty(); }
  // The database file; empty in memory.
  const std::string& path() const { return path_; }

  // Replaces every observer with `f`.
  void setObserver(Observer f) { observers_ = {std::move(f)}; }
  // Adds one beside those already heard from.
  void addObserver(Observer f) { observers_.push_back(std::move(f)); }

 private:
  struct Db;
  void openFile(const std::string& dataDir);
  // False when the file can be neither used nor moved aside (logged).
  bool moveAsideIfCorrupt(const std::string& path);
  void reportWrite(std::string_view key, const std::string& text, bool written);

  std::unique_ptr<Db> db_;
  Log& log_;
  std::string path_;
  std::vector<Observer> observers_;
};

}  // namespace engine
