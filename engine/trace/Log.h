#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace;

// The debug log: plain lines to standard error and to the trace (`log`),
// and content errors (`error`), each one line.
class Log {
 public:
  explicit Log(Trace& trace) : trace_(trace) {}
  void line(std::string_view msg);
  void error(std::string_view msg);
  // Whether lines also go to standard error (tests keep quiet).
  void setEcho(bool on) { echo_ = on; }
  // The last thousand messages of each kind, oldest first.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  Trace& trace_;
  bool echo_ = true;
  std::vector<std::string> lines_;
  std::vector<std::string> errors_;
};

}  // namespace engine
