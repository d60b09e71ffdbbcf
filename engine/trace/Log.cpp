#include "engine/trace/Log.h"

#include <cstdio>

#include "engine/trace/Trace.h"

namespace engine {

namespace {

// Enough history for tests to read back; a long run must not grow without end.
constexpr size_t kKeep = 1000;

void keep(std::vector<std::string>& list, std::string_view msg) {
  if (list.size() >= kKeep) list.erase(list.begin());
  list.emplace_back(msg);
}

void echo(const char* prefix, std::string_view msg) {
  std::fprintf(stderr, "%s: %.*s\n", prefix, static_cast<int>(msg.size()), msg.data());
}

}  // namespace

void Log::line(std::string_view msg) {
  keep(lines_, msg);
  if (echo_) echo("log", msg);
  trace_.emit("log", {{"msg", msg}});
}

void Log::error(std::string_view msg) {
  keep(errors_, msg);
  if (echo_) echo("error", msg);
  trace_.emit("error", {{"msg", msg}});
}

}  // namespace engine
