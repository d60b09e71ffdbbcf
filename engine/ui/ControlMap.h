#pragma once
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Content;

// Which key and which pad button stand for which on-screen action: the
// game's own map is content (input.json), so KeyRouting keeps only the
// mechanism. Actions are the names the touch buttons feed ("Fire",
// "Jump", ...), and "Pause" for the pause or resume button.
struct ControlMap {
  std::map<std::string, std::string, std::less<>> keys;        // key name → action
  std::map<std::string, std::string, std::less<>> padButtons;  // pad button name → action

  // The action `input` stands for, or null.
  static const std::string* find(const std::map<std::string, std::string, std::less<>>& table, std::string_view input);

  // Reads {"keys": {"E": "Fire", ...}, "padButtons": {"x": "Fire", ...}};
  // a ContentError names the file and the place of what is wrong.
  static ControlMap load(const Content& content, std::string_view file = "input.json");
};

}  // namespace engine
