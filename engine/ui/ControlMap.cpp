/*
 * Turns a JSON document into two lookup tables from input name to action, and refuses it when a
 * table is missing or an action is empty or not a string.
 */
#include "engine/ui/ControlMap.h"

#include "engine/content/Content.h"
#include "engine/core/ContentError.h"

namespace engine {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

Table readTable(const nlohmann::json& doc, const char* name, std::string_view file) {
  const std::string place = std::string(file) + " /" + name;
  if (!doc.contains(name) || !doc[name].is_object())
    throw ContentError(place + ": wants an object of input name: action");
  Table out;
  for (auto& [input, action] : doc[name].items()) {
    // For the key "E" under "keys" in input.json the message begins "input.json /keys/E".
    if (!action.is_string() || action.get<std::string>().empty())
      throw ContentError(place + "/" + input + ": wants an action name");
    out.emplace(input, action.get<std::string>());
  }
  return out;
}

}  // namespace

// The pointer leads into the table, so it holds only while that entry exists; std::less<> lets the
// view be looked up without building a string.
const std::string* ControlMap::find(const Table& table, std::string_view input) {
  auto it = table.find(input);
  return it == table.end() ? nullptr : &it->second;
}

ControlMap ControlMap::load(const Content& content, std::string_view file) {
  const nlohmann::json doc = content.readJson(file);
  if (!doc.is_object()) throw ContentError(std::string(file) + " /: wants {\"keys\", \"padButtons\"}");
  return {readTable(doc, "keys", file), readTable(doc, "padButtons", file)};
}

}  // namespace engine
