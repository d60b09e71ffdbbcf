/*
 * Reads colours and object references from JSON and names JSON kinds for messages. A mismatch goes
 * to the reader's fail(), which never returns, so the code after a check can rely on the value's
 * shape.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Object.h"

namespace engine {

std::string jsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Needs two hex digits at `at`, checked by the caller, as std::stoi throws when it finds none.
static int hexByte(const std::string& s, size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16); }

void FieldCodec<Vec4>::read(const nlohmann::json& j, Vec4& v, FieldReader& r) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // "#FF8000" passes and gives 1, 128/255 (about 0.5), 0 and alpha 1.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) r.fail(expected(), j);
    v = {hexByte(s, 1) / 255.0f, hexByte(s, 3) / 255.0f, hexByte(s, 5) / 255.0f,
         s.size() == 9 ? hexByte(s, 7) / 255.0f : 1.0f};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) r.fail(expected(), j);
  // Presets alpha to 1 for a list of three numbers.
  v = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!FieldCodec<float>::fits(j[i])) failNumber(j, i, expected(), r);
    v[static_cast<int>(i)] = j[i].get<float>();
  }
}

void FieldCodec<Ref<Object>>::read(const nlohmann::json& j, Ref<Object>& v, FieldReader& r) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) r.fail(expected(), j);
  // The callback holds `v` by reference, so the field must stay at its address until the reader
  // has run it.
  r.deferObject(j.get<std::string>(), [&v](Object* o) { v = Ref<Object>(o); });
}

}  // namespace engine
