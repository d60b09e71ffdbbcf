#include "engine/audio/OggHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// A page: "OggS", version, flags, granule position (8 bytes), serial,
// sequence, checksum (4 each), then the count of segments and their sizes.
constexpr std::size_t kPageHeader = 27;
constexpr std::size_t kMostPage = kPageHeader + 255 + 255 * 255;

std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

std::int64_t le64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<std::int64_t>(v);
}

bool pageAt(const std::vector<unsigned char>& b, std::size_t at) {
  return at + kPageHeader <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0 && b[at + 4] == 0;
}

// The size of the page at `at`, header and body, if its table fits.
std::optional<std::size_t> pageSize(const std::vector<unsigned char>& b, std::size_t at) {
  const std::size_t segments = b[at + 26];
  if (at + kPageHeader + segments > b.size()) return std::nullopt;
  std::size_t body = 0;
  for (std::size_t i = 0; i < segments; ++i) body += b[at + kPageHeader + i];
  return kPageHeader + segments + body;
}

std::vector<unsigned char> readRange(std::ifstream& in, std::streamoff from, std::size_t count) {
  std::vector<unsigned char> b(count);
  in.seekg(from);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(count));
  b.resize(static_cast<std::size_t>(in.gcount()));
  return b;
}

}  // namespace

std::optional<ClipHeader> readOggVorbisHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(in.tellg());
  std::vector<unsigned char> first = readRange(in, 0, std::min(size, kMostPage));
  if (!pageAt(first, 0)) return std::nullopt;
  // The first packet of a Vorbis stream is its identification header.
  const std::size_t packet = kPageHeader + first[26];
  if (packet + 16 > first.size() || first[packet] != 1 || std::memcmp(&first[packet + 1], "vorbis", 6) != 0)
    throw std::runtime_error("an Ogg stream that is not Vorbis");
  ClipHeader h{static_cast<int>(le32(&first[packet + 12])), first[packet + 11], 0};
  // The last page's granule position counts the stream's frames; it must
  // end the file exactly, or the file was cut short.
  const std::size_t tailFrom = size > kMostPage ? size - kMostPage : 0;
  std::vector<unsigned char> tail = readRange(in, static_cast<std::streamoff>(tailFrom), size - tailFrom);
  for (std::size_t at = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; at-- > 0;) {
    if (!pageAt(tail, at)) continue;
    const std::optional<std::size_t> page = pageSize(tail, at);
    if (!page || at + *page != tail.size() || !(tail[at + 5] & 0x04))
      throw std::runtime_error("the Ogg stream does not end in a whole last page (the file is cut short)");
    h.frames = le64(&tail[at + 6]);
    return h;
  }
  throw std::runtime_error("the Ogg stream has no last page");
}

}  // namespace engine
