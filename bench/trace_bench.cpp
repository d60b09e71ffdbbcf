// Cost of one trace event: written to a file, and with the trace disabled
// (what every run without --trace pays).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/trace/Trace.h"

namespace {

namespace fs = std::filesystem;

// The stamp is set once per frame, not per event, so it stays out of the loop.
void emitActive(engine::Trace& trace, benchmark::State& state) {
  const std::string name = "Classroom/Desk_03/Drawer";
  trace.setStamp(4321, 72.016667, 73.35);
  bool on = false;
  for (auto _ : state) {
    trace.emit("active", {{"obj", name}, {"on", on}});
    on = !on;
  }
  benchmark::DoNotOptimize(on);
}

void BM_EmitToFile(benchmark::State& state) {
  fs::path file = fs::temp_directory_path() / ("ph-trace-bench-" + std::to_string(getpid()) + ".jsonl");
  {
    engine::Trace trace;
    if (!trace.open(file.string())) {
      state.SkipWithError("cannot open the trace file");
      return;
    }
    emitActive(trace, state);
  }
  fs::remove(file);
}
BENCHMARK(BM_EmitToFile);

void BM_EmitDisabled(benchmark::State& state) {
  engine::Trace trace;
  emitActive(trace, state);
}
BENCHMARK(BM_EmitDisabled);

}  // namespace
