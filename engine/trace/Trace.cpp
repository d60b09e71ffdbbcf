#include "engine/trace/Trace.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {

static constexpr size_t kFlushAt = 1 << 16;

Trace::~Trace() { close(); }

bool Trace::open(const std::string& target, std::string* error) {
  close();
  if (target == "-") {
    out_ = stdout;
    return true;
  }
  out_ = std::fopen(target.c_str(), "w");
  if (!out_) {
    if (error) *error = "cannot write the trace file '" + target + "'";
    return false;
  }
  ownsFile_ = true;
  return true;
}

void Trace::flush() {
  if (!out_ || buffer_.empty()) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  std::fflush(out_);
  buffer_.clear();
}

void Trace::close() {
  flush();
  if (ownsFile_ && out_) std::fclose(out_);
  out_ = nullptr;
  ownsFile_ = false;
}

void Trace::setStamp(long frame, double sceneTime, double realTime) {
  frame_ = frame;
  t_ = sceneTime;
  rt_ = realTime;
}

void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) out += fmt::format("\\u{:04x}", c);
        else out += ch;
    }
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  double r = std::round(v * 1e6) / 1e6;
  if (r == 0) r = 0;  // no "-0"
  fmt::format_to(std::back_inserter(out), "{}", r);
}

void Trace::emit(std::string_view ev, std::initializer_list<TraceField> fields) {
  if (!enabled()) return;
  line_.clear();
  fmt::format_to(std::back_inserter(line_), "{{\"f\":{},\"t\":", frame_);
  appendJsonNumber(line_, t_);
  line_ += ",\"rt\":";
  appendJsonNumber(line_, rt_);
  line_ += ",\"ev\":";
  appendJsonString(line_, ev);
  for (const TraceField& f : fields) {
    line_ += ',';
    appendJsonString(line_, f.key);
    line_ += ':';
    const TraceValue& v = f.value;
    switch (v.kind) {
      case TraceValue::Kind::Null: line_ += "null"; break;
      case TraceValue::Kind::Bool: line_ += v.b ? "true" : "false"; break;
      case TraceValue::Kind::Int: fmt::format_to(std::back_inserter(line_), "{}", v.i); break;
      case TraceValue::Kind::Double: appendJsonNumber(line_, v.d); break;
      case TraceValue::Kind::String: appendJsonString(line_, v.s); break;
    }
  }
  line_ += '}';
  writeLine();
}

void Trace::writeLine() {
  if (capture_) lines_.push_back(line_);
  if (!out_) return;
  buffer_ += line_;
  buffer_ += '\n';
  if (buffer_.size() >= kFlushAt) flush();
}

}  // namespace engine
