/*
 * Walks parsed JSON one step at a time and turns a mismatch into a ContentError that names the
 * place. Each step down by key or index returns a new cursor whose pointer is the parent's plus
 * one segment, and the readers check the type before they convert. A cursor holds only a plain
 * pointer to its value, so the parsed document must outlive it.
 */
#include "engine/anim/JsonCursor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/ContentError.h"

namespace engine {

JsonCursor::JsonCursor(const nlohmann::json& value, std::string file, std::string pointer)
    : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {}

std::string JsonCursor::where() const { return file_ + " " + (pointer_.empty() ? "/" : pointer_); }

void JsonCursor::fail(const std::string& what) const { throw ContentError(where() + ": " + what); }

void JsonCursor::wants(const std::string& what) const {
  fail("wants " + what + ", got " + std::string(value_->type_name()));
}

// False, not an error, when the value is no object, so optional keys can be tested before
// operator[].
bool JsonCursor::has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

JsonCursor JsonCursor::operator[](const std::string& key) const {
  if (!value_->is_object()) wants("an object");
  auto it = value_->find(key);
  if (it == value_->end()) fail("missing '" + key + "'");
  return JsonCursor(*it, file_, pointer_ + "/" + key);
}

JsonCursor JsonCursor::at(size_t i) const {
  if (!value_->is_array()) wants("an array");
  if (i >= value_->size()) fail("has no element " + std::to_string(i));
  return JsonCursor((*value_)[i], file_, pointer_ + "/" + std::to_string(i));
}

size_t JsonCursor::arraySize() const {
  if (!value_->is_array()) wants("an array");
  return value_->size();
}

void JsonCursor::expectObject(std::initializer_list<const char*> allowed) const {
  if (!value_->is_object()) wants("an object");
  for (auto& [key, v] : value_->items()) {
    // The init-capture is needed because a C++17 lambda cannot capture a structured binding such
    // as key directly.
    bool known = std::any_of(allowed.begin(), allowed.end(), [&name = key](const char* a) { return name == a; });
    if (!known) fail("unknown key '" + key + "'");
  }
}

float JsonCursor::number() const {
  if (!value_->is_number()) wants("a number");
  if (!FieldCodec<float>::fits(*value_)) fail("wants " + FieldCodec<float>::inRange() + ", got " + value_->dump());
  return value_->get<float>();
}

int JsonCursor::integer() const {
  if (!value_->is_number()) wants("an integer");
  double d = value_->get<double>();
  // A whole number written as 3.0 passes and gives 3, while 3.5 fails. The 2e9 bound lies inside
  // the 32-bit int range, so the cast cannot overflow.
  if (d != std::floor(d) || std::abs(d) > 2e9) wants("an integer");
  return static_cast<int>(d);
}

bool JsonCursor::boolean() const {
  if (!value_->is_boolean()) wants("true or false");
  return value_->get<bool>();
}

std::string JsonCursor::string() const {
  if (!value_->is_string()) wants("a string");
  return value_->get<std::string>();
}

}  // namespace engine
