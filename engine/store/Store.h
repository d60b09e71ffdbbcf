#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Persistent integer and string values by key, in `settings.db` of the data
// directory. Every write is committed at once, so a crash never loses a
// value that was written; `save` also makes sure it reached the disk. A
// corrupt file is moved aside, never overwritten.
class Store {
 public:
  // Opens (or creates) the store of `dataDir`. An empty dataDir, or one that
  // cannot be written, gives a store that lives in memory only (logged).
  Store(const std::string& dataDir, Log& log);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int getInt(std::string_view key) const;  // 0 when absent
  std::string getString(std::string_view key) const;  // "" when absent
  bool hasKey(std::string_view key) const;
  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  void save();
  bool persistent() const;

  // Hears every write (key and value as text) and every save (empty key).
  void setObserver(std::function<void(std::string_view key, const std::string& value)> f) {
    observer_ = std::move(f);
  }

  struct Db;

 private:
  void write(std::string_view key, const int* ival, const std::string_view* sval);
  std::unique_ptr<Db> db_;
  Log& log_;
  std::function<void(std::string_view, const std::string&)> observer_;
};

}  // namespace engine
