/*
 * Reads sound files with libsndfile: readClipHeader() gets rate, channels and length,
 * decodeClipFile() all samples.
 */
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/OggHeader.h"

#include <sndfile.h>

#include <stdexcept>

namespace engine {
namespace {

// Closes the file on every way out, exceptions included.
struct SndFile {
  SNDFILE* f = nullptr;
  ~SndFile() {
    if (f) sf_close(f);
  }
};

}  // namespace

// A damaged Ogg file throws from readOggVorbisHeader() and never reaches libsndfile.
ClipHeader readClipHeader(const std::filesystem::path& file) {
  // Opening an Ogg file, libsndfile works out its length by decoding it.
  if (auto ogg = readOggVorbisHeader(file)) return *ogg;
  SF_INFO info{};
  SndFile in{sf_open(file.c_str(), SFM_READ, &info)};
  if (!in.f) throw std::runtime_error(sf_strerror(nullptr));
  return {info.samplerate, info.channels, static_cast<std::int64_t>(info.frames)};
}

DecodedClip decodeClipFile(const std::filesystem::path& file) {
  SF_INFO info{};
  SndFile in{sf_open(file.c_str(), SFM_READ, &info)};
  if (!in.f) throw std::runtime_error(sf_strerror(nullptr));
  DecodedClip out{info.samplerate, info.channels, {}};
  if (info.channels < 1) return out;
  // Room for 4096 frames, so 8192 values for stereo; `got` below counts frames, hence the
  // multiplication.
  std::vector<std::int16_t> chunk(4096 * static_cast<size_t>(info.channels));
  for (;;) {
    sf_count_t got = sf_readf_short(in.f, chunk.data(), 4096);
    if (got <= 0) break;
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  // A read of 0 can mean the end or a failure; this tells them apart.
  if (sf_error(in.f) != SF_ERR_NO_ERROR) throw std::runtime_error(sf_strerror(in.f));
  return out;
}

}  // namespace engine
