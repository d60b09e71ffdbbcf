#include "engine/trace/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr size_t kFlushAt = 1 << 16;
constexpr std::string_view kEvKey = ",\"ev\":";

// Stamps are rounded to the microsecond so that runs print the same text
// however the sums of frame times were rounded on the way.
double roundStamp(double seconds) {
  double r = std::round(seconds * 1e6) / 1e6;
  return r == 0 ? 0 : r;  // never "-0"
}

// Numbers are formatted into a local array: fmt reaches a std::string only
// through a staging buffer, which costs more than the formatting.
template <class T> void appendFormatted(std::string& out, T v) {
  char text[32];  // the longest shortest double, "-2.2250738585072014e-308", has 24
  char* end = fmt::format_to(text, "{}", v);
  out.append(text, end);
}

void appendInt(std::string& out, int64_t v) {
  fmt::format_int text(v);
  out.append(text.data(), text.size());
}

bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void appendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      out += "\\u00";
      out += "0123456789abcdef"[c >> 4];
      out += "0123456789abcdef"[c & 0xf];
  }
}

// The length of the well-formed UTF-8 sequence that starts at `k` (its
// first byte 0x80 or above), or 0 when there is none.
size_t utf8Length(std::string_view s, size_t k) {
  auto at = [&](size_t i) { return k + i < s.size() ? static_cast<unsigned char>(s[k + i]) : 0u; };
  auto tail = [&](size_t i) { return (at(i) & 0xc0) == 0x80; };
  unsigned c = at(0), next = at(1);
  if (c >= 0xc2 && c <= 0xdf) return tail(1) ? 2 : 0;
  if (c >= 0xe0 && c <= 0xef) {
    bool second = c == 0xe0 ? next >= 0xa0 && next <= 0xbf : c == 0xed ? next >= 0x80 && next <= 0x9f : tail(1);
    return second && tail(2) ? 3 : 0;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    bool second = c == 0xf0 ? next >= 0x90 && next <= 0xbf : c == 0xf4 ? next >= 0x80 && next <= 0x8f : tail(1);
    return second && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

// A byte that is no part of well-formed UTF-8 (an image decoder's message
// may carry raw bytes) becomes U+FFFD, so that every line stays JSON.
void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  size_t run = 0;  // start of the plain characters not yet appended
  for (size_t k = 0; k < s.size(); ++k) {
    auto c = static_cast<unsigned char>(s[k]);
    if (c >= 0x80) {
      if (size_t n = utf8Length(s, k)) {
        k += n - 1;
        continue;
      }
      out.append(s, run, k - run);
      out += "\xEF\xBF\xBD";
      run = k + 1;
      continue;
    }
    if (!needsEscape(c)) continue;
    out.append(s, run, k - run);
    appendEscaped(out, c);
    run = k + 1;
  }
  out.append(s, run);
  out += '"';
}

void appendJsonNumber(std::string& out, double v) {
  if (std::isfinite(v)) appendFormatted(out, v);
  else out += "null";
}

void appendJsonNumber(std::string& out, float v) {
  if (std::isfinite(v)) appendFormatted(out, v);
  else out += "null";
}

Trace::~Trace() { close(); }

bool Trace::open(const std::string& target, std::string* error) {
  close();
  if (target == "-") {
    out_ = stdout;
    return true;
  }
  // Close-on-exec: a program the game starts (the link opener) must not
  // hold the trace open.
  out_ = std::fopen(target.c_str(), "we");
  if (!out_) {
    if (error) *error = "cannot write the trace file '" + target + "': " + std::strerror(errno);
    return false;
  }
  std::setvbuf(out_, nullptr, _IONBF, 0);  // our own buffer is the only one needed
  ownsFile_ = true;
  return true;
}

void Trace::flush() {
  if (!out_) return;
  errno = 0;
  size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  if ((written != buffer_.size() || std::fflush(out_) != 0) && error_.empty())
    error_ = std::string("writing the trace failed: ") + std::strerror(errno ? errno : EIO);
  buffer_.clear();
}

void Trace::close() {
  flush();
  if (ownsFile_ && std::fclose(out_) != 0 && error_.empty())
    error_ = std::string("writing the trace failed: ") + std::strerror(errno);
  out_ = nullptr;
  ownsFile_ = false;
}

void Trace::setStamp(long frame, double sceneTime, double realTime) {
  frame_ = frame;
  t_ = roundStamp(sceneTime);
  rt_ = roundStamp(realTime);
}

void Trace::emit(std::string_view ev, std::initializer_list<TraceField> fields) {
  if (!enabled()) return;
  size_t start = buffer_.size();
  appendLine(ev, fields);
  if (capture_) lines_.emplace_back(buffer_, start);
  if (!out_) {
    buffer_.clear();
    return;
  }
  buffer_ += '\n';
  if (buffer_.size() >= kFlushAt) flush();
}

void Trace::appendLine(std::string_view ev, std::initializer_list<TraceField> fields) {
  std::string& out = buffer_;
  out += "{\"f\":";
  appendInt(out, frame_);
  out += ",\"t\":";
  appendJsonNumber(out, t_);
  out += ",\"rt\":";
  appendJsonNumber(out, rt_);
  out += kEvKey;
  appendJsonString(out, ev);
  for (const TraceField& f : fields) {
    out += ',';
    appendJsonString(out, f.key);
    out += ':';
    const TraceValue& v = f.value;
    switch (v.kind) {
      case TraceValue::Kind::Null: out += "null"; break;
      case TraceValue::Kind::Bool: out += v.b ? "true" : "false"; break;
      case TraceValue::Kind::Int: appendInt(out, v.i); break;
      case TraceValue::Kind::Float: appendJsonNumber(out, static_cast<float>(v.d)); break;
      case TraceValue::Kind::Double: appendJsonNumber(out, v.d); break;
      case TraceValue::Kind::String: appendJsonString(out, v.s); break;
      case TraceValue::Kind::Pair:
        out += '[';
        appendJsonNumber(out, static_cast<float>(v.d));
        out += ',';
        appendJsonNumber(out, static_cast<float>(v.d2));
        out += ']';
        break;
    }
  }
  out += '}';
}

std::vector<std::string> Trace::lines(std::string_view ev) const {
  // The stamps before `ev` are numbers, so its key is the first match; the
  // closing quote in `wanted` keeps "act" from matching "active".
  std::string wanted(kEvKey);
  appendJsonString(wanted, ev);
  std::vector<std::string> found;
  for (const std::string& line : lines_) {
    size_t at = line.find(kEvKey);
    if (at != std::string::npos && line.compare(at, wanted.size(), wanted) == 0) found.push_back(line);
  }
  return found;
}

}  // namespace engine
