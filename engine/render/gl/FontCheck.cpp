/*
 * Decides whether a font file's bytes may go to the rasterizer, and words a refusal so that it
 * reads on after the file's name. The checks build on each other: the size test covers the header
 * that the offset lookup reads, and the offset tells where the table directory starts. Only when
 * every table lies within the bytes does stb_truetype get to parse the font.
 */
#include "engine/render/gl/FontCheck.h"

#include <cstdint>

#include <fmt/format.h>

// A private copy of the rasterizer ImGui uses, to ask it the same questions.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wold-style-cast"
#pragma clang diagnostic ignored "-Wcast-qual"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#pragma clang diagnostic ignored "-Wsign-conversion"
#pragma clang diagnostic ignored "-Wconversion"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#endif
#include <imstb_truetype.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

constexpr size_t kLargest = 64u << 20;
constexpr size_t kDirectory = 12;  // sfnt version, table count and search fields
constexpr size_t kRecord = 16;     // tag, checksum, offset, length

// Reads a big-endian number of up to four bytes: 01 02 gives 258. It checks no bounds, so callers
// make sure of the range first.
uint32_t be(std::string_view bytes, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Every table the directory names must lie inside the file.
std::string directoryProblem(std::string_view bytes, size_t start) {
  // The first test keeps the unsigned subtraction in the second from wrapping round.
  if (start > bytes.size() || bytes.size() - start < kDirectory) return "is cut short in its table directory";
  size_t tables = be(bytes, start + 4, 2);
  // Twelve tables, for instance, need 12 + 12 * 16 = 204 bytes from `start`.
  if (bytes.size() - start - kDirectory < tables * kRecord) return "is cut short in its table directory";
  for (size_t t = 0; t < tables; ++t) {
    size_t record = start + kDirectory + t * kRecord;
    // Held in 64 bits because the sum of two 32-bit values can overflow: 0xFFFFFFF0 + 0x20 would
    // come out as 0x10 and pass.
    uint64_t offset = be(bytes, record + 8, 4), length = be(bytes, record + 12, 4);
    if (offset + length > bytes.size())
      return fmt::format("is cut short: its '{}' table ends at byte {}", bytes.substr(record, 4), offset + length);
  }
  return "";
}

}  // namespace

std::string fontProblem(std::string_view bytes) {
  if (bytes.empty()) return "is empty";
  if (bytes.size() > kLargest) return "is larger than 64 MB";
  // A collection's header is 16 bytes; the rasterizer reads them unchecked.
  if (bytes.size() < kDirectory + 4) return fmt::format("is cut short ({} bytes)", bytes.size());
  auto data = reinterpret_cast<const unsigned char*>(bytes.data());
  // 0 for a plain font, the first font's offset for a collection, negative for anything else.
  int start = stbtt_GetFontOffsetForIndex(data, 0);
  if (start < 0) return "is not a TrueType font";
  if (std::string why = directoryProblem(bytes, static_cast<size_t>(start)); !why.empty()) return why;
  stbtt_fontinfo info;
  // Only the verdict is used; `info` is dropped.
  if (!stbtt_InitFont(&info, data, start)) return "lacks a table a font needs";
  return "";
}

}  // namespace engine
