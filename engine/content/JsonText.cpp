#include "engine/content/JsonText.h"

#include <fstream>
#include <vector>

namespace engine {

using nlohmann::json;

namespace {

std::string lineAndColumn(const std::string& text, size_t at) {
  at = std::min(at, text.size());
  size_t line = 1, col = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') ++line, col = 1;
    else ++col;
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// The offset of the bracket that opens level kMaxJsonDepth + 1, or npos.
// Brackets inside strings do not count.
size_t tooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// Finds where a parse stopped, and the token it stopped at: the library's
// own exceptions carry no place for a number out of range.
struct ErrorSpot : json::json_sax_t {
  size_t at = 0;
  std::string token;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& last, const nlohmann::detail::exception&) override {
    at = position;
    token = last;
    return false;
  }
};

}  // namespace

std::string readJsonFile(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonError(name + ": cannot be read");
  std::string text;
  std::vector<char> chunk(size_t{1} << 16);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    text.append(chunk.data(), static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxJsonBytes)
      throw JsonError(name + ": larger than " + std::to_string(kMaxJsonBytes >> 20) + " MB");
  }
  if (in.bad()) throw JsonError(name + ": cannot be read");
  return text;
}

json parseJson(const std::string& text, const std::string& name) {
  if (size_t at = tooDeepAt(text); at != std::string::npos)
    throw JsonError(name + ":" + lineAndColumn(text, at) + ": nests deeper than " + std::to_string(kMaxJsonDepth) +
                    " levels");
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    ErrorSpot spot;
    json::sax_parse(text, &spot);
    // The library's position counts the character it stopped at; a number
    // out of range is named where it starts.
    size_t at = spot.at > 0 ? spot.at - 1 : 0;
    if (e.id == 406 && spot.token.size() <= spot.at)
      throw JsonError(name + ":" + lineAndColumn(text, spot.at - spot.token.size()) +
                      ": number out of range: " + cut(spot.token));
    throw JsonError(name + ":" + lineAndColumn(text, at) + ": malformed JSON");
  }
}

std::string cut(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "...";
}

std::string quoted(const json& v, size_t max) {
  // A long list or object is cut before it is printed: its text could be
  // megabytes.
  if (v.is_structured() && v.size() > max) {
    json head = v.is_array() ? json::array() : json::object();
    for (auto it = v.begin(); head.size() < max; ++it) {
      if (v.is_array()) head.push_back(*it);
      else head[it.key()] = *it;
    }
    return cut(head.dump(), max);
  }
  return cut(v.dump(), max);
}

bool isIntIn(const json& v, int64_t lo, int64_t hi) {
  if (v.is_number_unsigned()) return hi >= 0 && v.get<uint64_t>() <= static_cast<uint64_t>(hi);
  if (!v.is_number_integer()) return false;
  int64_t n = v.get<int64_t>();
  return n >= lo && n <= hi;
}

}  // namespace engine
