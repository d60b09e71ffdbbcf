#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Limits every JSON file of the program is held to: scenes, prefabs,
// clips, controllers, materials, build.json, scripts and ad profiles. The
// content's own files stay far below both.
inline constexpr size_t kMaxJsonBytes = size_t{64} << 20;
inline constexpr int kMaxJsonDepth = 256;

// A JSON file that cannot be read, is too large, malformed or too deep;
// the message is one line naming the file and the place.
class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

// The whole file, or a JsonError when it cannot be read or holds more than
// kMaxJsonBytes (a device such as /dev/zero never ends). `name` is how
// messages call the file.
std::string readJsonFile(const std::filesystem::path& file, const std::string& name);

// Parses a whole document. Before any value is built the text is checked
// for nesting deeper than kMaxJsonDepth, so no reader, copy or dump of the
// value ever recurses that deep. Errors name the file, line and column.
nlohmann::json parseJson(const std::string& text, const std::string& name);

// A value as JSON text for a message, cut to about `max` characters.
std::string quoted(const nlohmann::json& v, size_t max = 80);
// Text cut to about `max` characters, with "..." where it was cut.
std::string cut(std::string_view text, size_t max = 80);

// Whether `v` is an integer from `lo` to `hi`: wider integers are refused
// rather than wrapped.
bool isIntIn(const nlohmann::json& v, int64_t lo = INT_MIN, int64_t hi = INT_MAX);

}  // namespace engine
