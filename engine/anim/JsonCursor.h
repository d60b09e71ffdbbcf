#pragma once
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A JSON value together with the file it came from and its JSON pointer, so
// every complaint about it can say exactly where it is:
// "door.clip.json /tracks/0/prop: unknown property 'rot'".
class JsonCursor {
 public:
  JsonCursor(const nlohmann::json& value, std::string file, std::string pointer = "");

  const nlohmann::json& value() const { return *value_; }
  // "file /pointer", the place used in messages.
  std::string where() const;
  [[noreturn]] void fail(const std::string& what) const;

  bool has(const std::string& key) const;
  // The member `key` of an object; fails when it is missing.
  JsonCursor operator[](const std::string& key) const;
  // Element i of an array.
  JsonCursor at(size_t i) const;
  // Number of elements; fails unless this is an array.
  size_t arraySize() const;
  // Fails unless this is an object whose keys are all in `allowed`, so a
  // misspelt key is reported instead of silently ignored.
  void expectObject(std::initializer_list<const char*> allowed) const;

  float number() const;
  int integer() const;
  bool boolean() const;
  std::string string() const;

 private:
  [[noreturn]] void wants(const std::string& what) const;
  const nlohmann::json* value_;
  std::string file_;
  std::string pointer_;
};

}  // namespace engine
