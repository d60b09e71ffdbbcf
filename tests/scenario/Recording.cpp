/*
 * Turns recordings and clips into mono float samples, then measures where and how closely one
 * sound occurs in another. A recording is parsed here from its RIFF chunks and a clip comes
 * through the engine's loader; both end on the same scale. The searches for a start and for a loop
 * all rest on one normalised correlation, done through an FFT because multiplying out each shift
 * would cost pattern times text. Nothing is kept between calls, and a malformed recording ends in
 * an exception that names the file.
 */
#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/AudioClip.h"

namespace scenario {

namespace {

using Complex = std::complex<double>;

// In place; the size is a power of two. `inverse` leaves the result
// unscaled.
void fft(std::vector<Complex>& a, bool inverse) {
  const size_t n = a.size();
  // Bit-reversal order: j counts up from the top bit down, so with n = 8, i = 1, 2, 3 give j = 4,
  // 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into transforms of len, which relies on the
  // reordering above.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * M_PI / static_cast<double>(len) * (inverse ? 1 : -1);
    const Complex step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      Complex w(1);
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        Complex u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// sum over i of pattern[i] * text[k + i], for k in [0, text - pattern].
std::vector<double> correlate(const std::vector<float>& pattern, const std::vector<float>& text) {
  // Zero padding up to a power of two, as fft needs; it also keeps the circular result from
  // wrapping into the shifts returned.
  size_t n = 1;
  while (n < text.size() + pattern.size()) n <<= 1;
  std::vector<Complex> p(n), t(n);
  std::copy(pattern.begin(), pattern.end(), p.begin());
  std::copy(text.begin(), text.end(), t.begin());
  fft(p, false);
  fft(t, false);
  // The conjugate makes the product a correlation; without it this would be a convolution, with
  // the pattern reversed.
  for (size_t i = 0; i < n; ++i) t[i] *= std::conj(p[i]);
  fft(t, true);
  // Unsigned arithmetic: the text must be at least as long as the pattern, which likeness checks
  // first.
  std::vector<double> out(text.size() - pattern.size() + 1);
  for (size_t k = 0; k < out.size(); ++k) out[k] = t[k].real() / static_cast<double>(n);
  return out;
}

// Nearest sample, clamped to 0..size; size itself is allowed, as the end of a range.
size_t sampleAt(const Sound& s, double seconds) {
  return static_cast<size_t>(std::clamp(std::lround(seconds * s.rate), 0L, static_cast<long>(s.samples.size())));
}

// Copied because a field may lie unaligned in the bytes. There is no bounds check, so the caller
// must know that the whole value fits.
template <class T> T readAt(const std::string& bytes, size_t at) {
  T v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

[[noreturn]] void bad(const std::string& file, const std::string& what) {
  throw std::runtime_error(file + ": " + what);
}

// A rate of 0 means no fmt chunk has been read yet; readFormat accepts no rate below 1.
struct Format {
  int tag = 0, channels = 0, rate = 0, bits = 0;
};

Format readFormat(const std::string& file, const std::string& bytes, size_t at, size_t size) {
  // The last basic field, the bits, occupies bytes 14 and 15.
  if (size < 16) bad(file, "fmt chunk too short");
  Format f{readAt<std::uint16_t>(bytes, at), readAt<std::uint16_t>(bytes, at + 2),
           static_cast<int>(readAt<std::uint32_t>(bytes, at + 4)), readAt<std::uint16_t>(bytes, at + 14)};
  // WAVE_FORMAT_EXTENSIBLE keeps the real tag in its sub-format.
  if (f.tag == 0xFFFE && size >= 26) f.tag = readAt<std::uint16_t>(bytes, at + 24);
  bool pcm16 = f.tag == 1 && f.bits == 16, float32 = f.tag == 3 && f.bits == 32;
  if (!pcm16 && !float32) bad(file, "wants 16-bit PCM or 32-bit float samples");
  if (f.channels < 1 || f.rate < 1) bad(file, "has no channels or no rate");
  return f;
}

std::vector<float> mono(const std::string& bytes, size_t at, size_t size, const Format& f) {
  // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
  const size_t width = f.bits / 8, frames = size / (width * f.channels);
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i) {
    double sum = 0;
    for (int c = 0; c < f.channels; ++c) {
      size_t p = at + (i * f.channels + c) * width;
      sum += f.tag == 3 ? readAt<float>(bytes, p) : readAt<std::int16_t>(bytes, p) / 32768.0;
    }
    out[i] = static_cast<float>(sum / f.channels);
  }
  return out;
}

}  // namespace

std::vector<float> Sound::span(double from, double to) const {
  // A reversed range becomes an empty one instead of an invalid iterator pair.
  size_t a = sampleAt(*this, from), b = std::max(a, sampleAt(*this, to));
  return {samples.begin() + static_cast<long>(a), samples.begin() + static_cast<long>(b)};
}

// Root mean square of the stretch, 0 when it is empty.
double Sound::level(double from, double to) const {
  std::vector<float> s = span(from, to);
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Seconds to the first sample strictly louder than the floor, or -1 if there is none.
double Sound::firstSound(float floor) const {
  auto it = std::find_if(samples.begin(), samples.end(), [floor](float v) { return std::abs(v) > floor; });
  return it == samples.end() ? -1 : static_cast<double>(it - samples.begin()) / rate;
}

Sound readRecording(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) bad(file, "cannot be read");
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    bad(file, "is not a RIFF WAVE file");
  Format f;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    // A writer that was killed leaves the data size unset: read to the end.
    size_t size = std::min<size_t>(readAt<std::uint32_t>(bytes, at + 4), bytes.size() - at - 8);
    if (id == "fmt ") f = readFormat(file, bytes, at + 8, size);
    if (id == "data") {
      if (!f.rate) bad(file, "has its data before its fmt chunk");
      return {f.rate, mono(bytes, at + 8, size, f)};
    }
    // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  bad(file, "has no data chunk");
}

Sound loadClip(const std::string& file) {
  auto clip = engine::AudioClip::load(file, file);
  const auto& s = clip->samples();
  const int ch = clip->channels();
  Sound out{clip->sampleRate(), std::vector<float>(s.size() / ch)};
  for (size_t i = 0; i < out.samples.size(); ++i) {
    double sum = 0;
    for (int c = 0; c < ch; ++c) sum += s[i * ch + c] / 32768.0;
    out.samples[i] = static_cast<float>(sum / ch);
  }
  return out;
}

// One score per start, from -1 to 1, independent of volume: pattern {1, 1} in text {0, 2, 2} gives
// 2 / sqrt(4 * 2) = 0.71, then 4 / sqrt(8 * 2) = 1. Empty if the pattern is empty or longer than
// the text.
std::vector<double> likeness(const std::vector<float>& pattern, const std::vector<float>& text) {
  if (pattern.empty() || text.size() < pattern.size()) return {};
  std::vector<double> dot = correlate(pattern, text);
  double patternEnergy = 0;
  for (float v : pattern) patternEnergy += static_cast<double>(v) * v;
  // The energy of each stretch of text the pattern's length, from running sums.
  std::vector<double> sums(text.size() + 1, 0.0);
  for (size_t i = 0; i < text.size(); ++i) sums[i + 1] = sums[i] + static_cast<double>(text[i]) * text[i];
  // Below about -100 dB the text counts as silence: nothing is alike.
  const double floor = 1e-10 * static_cast<double>(pattern.size());
  for (size_t k = 0; k < dot.size(); ++k) {
    double energy = sums[k + pattern.size()] - sums[k];
    // The floor also keeps the division from meeting a zero energy.
    dot[k] = energy < floor || patternEnergy < floor ? 0 : dot[k] / std::sqrt(energy * patternEnergy);
  }
  return dot;
}

namespace {

// The likeness of the recording to `clip` for every start in [from, to],
// and the time of the first.
struct StartLikeness {
  double origin = 0;
  std::vector<double> like;
};

StartLikeness startLikeness(const Sound& recording, const Sound& clip, double from, double to) {
  if (recording.rate != clip.rate) throw std::invalid_argument("the recording and the clip differ in rate");
  // The origin is the clamped sample's time, not `from` itself. The span runs on by the clip's
  // length so that a start at `to` can still be scored.
  return {static_cast<double>(sampleAt(recording, from)) / recording.rate,
          likeness(clip.samples, recording.span(from, to + clip.seconds()))};
}

}  // namespace

std::vector<Heard> starts(const Sound& recording, const Sound& clip, double from, double to, double score,
                          double apart) {
  auto [origin, like] = startLikeness(recording, clip, from, to);
  const long reach = std::lround(apart * recording.rate), n = static_cast<long>(like.size());
  std::vector<Heard> out;
  for (long k = 0; k < n; ++k) {
    if (like[k] < score) continue;
    auto a = like.begin() + std::max(0L, k - reach), b = like.begin() + std::min(n, k + reach + 1);
    // A start counts only as the highest score within `apart` on both sides; of equal scores the
    // earliest wins.
    if (std::max_element(a, b) == like.begin() + k)
      out.push_back({origin + static_cast<double>(k) / recording.rate, like[k]});
  }
  return out;
}

Heard bestStart(const Sound& recording, const Sound& clip, double from, double to) {
  auto [origin, like] = startLikeness(recording, clip, from, to);
  if (like.empty()) return {};
  auto best = std::max_element(like.begin(), like.end());
  return {origin + static_cast<double>(best - like.begin()) / recording.rate, *best};
}

// Here the stretch is the pattern and the repeated loop the text, since the recording may begin
// anywhere in the cycle. Rates are not compared, so both sounds must share one.
double loopHeard(const Sound& recording, const Sound& loop, double from, double to) {
  std::vector<float> stretch = recording.span(from, to);
  // An empty loop would never lengthen the cycle below.
  if (loop.samples.empty()) return 0;
  // The loop laid end to end, long enough to meet the stretch at every
  // point of its cycle.
  std::vector<float> cycle;
  while (cycle.size() < loop.samples.size() + stretch.size())
    cycle.insert(cycle.end(), loop.samples.begin(), loop.samples.end());
  // Loop 4 and stretch 10 make 14 samples, hence starts 0 to 4, which cover each phase.
  cycle.resize(loop.samples.size() + stretch.size());
  std::vector<double> like = likeness(stretch, cycle);
  return like.empty() ? 0 : *std::max_element(like.begin(), like.end());
}

}  // namespace scenario
