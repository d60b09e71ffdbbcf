// The house workload: N agents walking a baked house for 60 simulated
// seconds, each casting one eye ray per physics step, through the engine's
// own frame loop. Prints one JSON line of figures and counts.
//
//   house-workload N [--navmesh FILE]   a run; the navmesh kept in FILE when it fits
//   house-workload --bake FILE           bakes the house's navmesh into FILE
//
// BENCH_T0_MS (milliseconds since the epoch, read by the launcher just
// before it started this process) is where load_ms starts; without it, the
// process's start time as the kernel recorded it.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/house/HouseRun.h"

namespace {

double epochMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// Milliseconds since the epoch at which the kernel started this process.
double processStartMs() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // Fields after the command's closing parenthesis; start time is field 22.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) rest >> field;
  const double startS = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double uptimeS = double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9;
  return epochMs() - (uptimeS - startS) * 1000.0;
}

double launchMs() {
  if (const char* t0 = std::getenv("BENCH_T0_MS"); t0 && *t0) return std::stod(t0);
  return processStartMs();
}

double peakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

int parseAgents(const std::string& arg) {
  std::size_t used = 0;
  const int n = std::stoi(arg, &used);
  if (used != arg.size() || n < 1)
    throw std::runtime_error(fmt::format("house-workload: N must be a whole number of at least 1, got '{}'", arg));
  return n;
}

const char* kUsage = "usage: house-workload N [--navmesh FILE] | house-workload --bake FILE";

// Bakes the house with one agent and keeps its navmesh for later runs.
int bakeOnly(const std::string& file) {
  bench::HouseRun run(1);
  run.keepNav(file);
  fmt::print("{{\"bake\":\"prankhouse\",\"bake_ms\":{:.1f},\"nav_polygons\":{}}}\n", run.bakeMilliseconds(),
             run.navPolygons());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const double launched = launchMs();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--bake") return bakeOnly(args[1]);
    if (args.size() != 1 && !(args.size() == 3 && args[1] == "--navmesh")) throw std::runtime_error(kUsage);
    const int n = parseAgents(args[0]);
    bench::HouseRun run(n, args.size() == 3 ? std::filesystem::path(args[2]) : std::filesystem::path());
    const double loadMs = epochMs() - launched;
    const auto start = std::chrono::steady_clock::now();
    run.runFrames(bench::HouseRun::kFrames);
    const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bench::HouseCounts& c = run.counts();
    fmt::print(
        "{{\"engine\":\"prankhouse\",\"n\":{},\"sim_s\":60,\"wall_s\":{:.4f},\"x_realtime\":{:.1f},"
        "\"bake_ms\":{:.1f},\"load_ms\":{:.1f},\"peak_rss_mb\":{:.1f},\"trigger_events\":{},\"arrivals\":{},"
        "\"rays\":{},\"ray_hits\":{},\"trigger_enters\":{},\"trigger_exits\":{},\"giveups\":{},"
        "\"path_queries\":{},\"physics_steps\":{},\"frames\":{},\"nav_polygons\":{},\"spawn_draws\":{},\"nav_kept\":{}}"
        "}\n",
        n, wallS, 60.0 / wallS, run.bakeMilliseconds(), loadMs, peakRssMb(), c.triggerEnters + c.triggerExits,
        c.arrivals, c.rays, c.rayHits, c.triggerEnters, c.triggerExits, c.giveups, c.pathQueries, c.physicsSteps,
        c.frames, run.navPolygons(), c.spawnDraws, run.navKept());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
