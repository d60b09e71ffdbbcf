/*
 * Accepts an address by its lowercase scheme, the first character after it and a character scan.
 */
#include "engine/core/WebAddress.h"

namespace engine {

bool isWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) rest = url.substr(8);
  else if (url.starts_with("http://")) rest = url.substr(7);
  else return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
  // Unsigned, so bytes from 0x80 up don't turn negative and count as control characters.
  for (unsigned char ch : url) {
    if (ch <= 0x20 || ch == 0x7f) return false;
    if (std::string_view("`$;|<>\\\"'(){}").find(static_cast<char>(ch)) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace engine
