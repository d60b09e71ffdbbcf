#include "engine/trace/Log.h"

#include <cstdio>

#include "engine/trace/Trace.h"

namespace engine {

static constexpr size_t kKeep = 1000;

static void keep(std::vector<std::string>& list, std::string_view msg) {
  if (list.size() >= kKeep) list.erase(list.begin());
  list.emplace_back(msg);
}

void Log::line(std::string_view msg) {
  keep(lines_, msg);
  if (echo_) std::fprintf(stderr, "log: %.*s\n", static_cast<int>(msg.size()), msg.data());
  trace_.emit("log", {{"msg", msg}});
}

void Log::error(std::string_view msg) {
  keep(errors_, msg);
  if (echo_) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(msg.size()), msg.data());
  trace_.emit("error", {{"msg", msg}});
}

}  // namespace engine
