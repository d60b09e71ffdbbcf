#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One value of a trace event: null, a boolean, an integer, a number or a
// string. Strings are viewed, not copied: a field lives only for the call
// that emits it.
struct TraceValue {
  enum class Kind { Null, Bool, Int, Float, Double, String, Pair };
  Kind kind;
  bool b = false;
  int64_t i = 0;
  double d = 0;   // a Float keeps its float value here exactly
  double d2 = 0;  // a Pair's second number
  std::string_view s;

  TraceValue(std::nullptr_t) : kind(Kind::Null) {}
  TraceValue(bool v) : kind(Kind::Bool), b(v) {}
  TraceValue(int v) : kind(Kind::Int), i(v) {}
  TraceValue(long v) : kind(Kind::Int), i(v) {}
  TraceValue(long long v) : kind(Kind::Int), i(v) {}
  TraceValue(unsigned v) : kind(Kind::Int), i(v) {}
  TraceValue(unsigned long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
  TraceValue(unsigned long long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
  TraceValue(float v) : kind(Kind::Float), d(v) {}
  TraceValue(double v) : kind(Kind::Double), d(v) {}
  TraceValue(std::string_view v) : kind(Kind::String), s(v) {}
  TraceValue(const std::string& v) : kind(Kind::String), s(v) {}
  TraceValue(const char* v) : kind(Kind::String), s(v) {}
  // Two numbers written as a JSON array, such as a point on the floor.
  TraceValue(std::array<float, 2> v) : kind(Kind::Pair), d(v[0]), d2(v[1]) {}
};

struct TraceField {
  std::string_view key;
  TraceValue value;
};

// The event trace: one JSON object per line, each starting with the frame
// `f`, the scene time `t`, the run's real time `rt` and the event `ev`, then
// the event's fields in the order given. Disabled until opened or capturing;
// then lines are buffered and written in chunks.
class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // A file, or "-" for standard output. False (with a message) when the
  // file cannot be opened.
  bool open(const std::string& target, std::string* error = nullptr);
  void flush();
  void close();  // flushes first
  // Why a write of the trace failed (a full disk, a closed pipe), or "" while
  // every line got out. The run must end on it: a trace with holes is no
  // record of the run.
  const std::string& writeError() const { return error_; }

  // Keeps every line in memory as well, for tests to read back.
  void captureLines(bool on) { capture_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  // The captured lines of one event.
  std::vector<std::string> lines(std::string_view ev) const;
  void clearLines() { lines_.clear(); }

  bool enabled() const { return out_ || capture_; }
  void setStamp(long frame, double sceneTime, double realTime);
  void emit(std::string_view ev, std::initializer_list<TraceField> fields = {});

 private:
  void appendLine(std::string_view ev, std::initializer_list<TraceField> fields);

  FILE* out_ = nullptr;
  bool ownsFile_ = false;
  bool capture_ = false;
  long frame_ = 0;
  double t_ = 0, rt_ = 0;
  std::string buffer_;
  std::string error_;
  std::vector<std::string> lines_;
};

// Appends `s` to `out` as a JSON string literal; bytes of 0x80 and above
// (UTF-8) pass through as they are.
void appendJsonString(std::string& out, std::string_view s);
// Appends the shortest text that reads back as the same number; null for
// infinities and NaN, which JSON cannot hold.
void appendJsonNumber(std::string& out, double v);
void appendJsonNumber(std::string& out, float v);

}  // namespace engine
