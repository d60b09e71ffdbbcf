/*
 * Holds one run of the game together, from start-up to exit status, for the front end that drives
 * its frames. After construction the order is begin, then runFrame and endFrame for each frame
 * until done says stop, then finish. Script and bot act before the scene's frame, so their input
 * counts in that same frame. Timings gather in the bench statistics along the way and are printed
 * as one line of JSON.
 */
#include "app/Session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>

#include <fmt/format.h>

#include "app/Types.h"

namespace app {

using Clock = std::chrono::steady_clock;

static double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

Session::Session(const Options& o, const AudioFactory& audio) : opts_(o) {
  world_ = std::make_unique<engine::Run>(o.contentDir, o.dataDir, o.seed);
  if (!o.dataDirNote.empty()) world_->log.line(o.dataDirNote);
  // Types and services must be in place before begin loads the first scene. Without an audio
  // factory the services get a null audio.
  registerAllTypes(world_->types);
  installServices(*world_->scene, o, audio ? audio(world_->log) : nullptr);
  // A timed bot run ends with the level it plays.
  if (o.autoplay) autoplay_ = std::make_unique<Autoplay>(o.bench);
}

// The trace opens first, so that it covers the first load, and the script's settings are in the
// store before the scene can read them.
std::optional<int> Session::begin() {
  if (!opts_.trace.empty()) {
    std::string err;
    if (!world_->trace.open(opts_.trace, &err)) {
      std::fprintf(stderr, "prankhouse: %s\n", err.c_str());
      return 2;
    }
  }
  int first = 0;
  if (!opts_.script.empty()) {
    try {
      script_ = std::make_unique<ScriptPlayer>(loadScript(opts_.script));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "prankhouse: %s\n", e.what());
      return 2;
    }
    script_->writePrefs(world_->store);
  }
  if (script_ && script_->firstScene()) first = *script_->firstScene();
  // The command line wins over the script, and the script over scene 0: with 2 in the script and
  // --scene 4, scene 4 loads.
  if (opts_.scene) first = *opts_.scene;
  try {
    auto t0 = Clock::now();
    scene().loadNow(first);
    bench_.sceneLoadMs[first] = msSince(t0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse: %s\n", e.what());
    return 2;
  }
  return std::nullopt;
}

void Session::runFrame(float realDt, double rt) {
  if (script_) script_->apply(scene(), rt);
  if (autoplay_) autoplay_->step(scene());
  scene().runFrame(realDt);
}

void Session::endFrame() {
  // Asked beforehand, because endFrame carries out the pending load; the scene index is read
  // afterwards and names the new scene. A scene loaded again keeps its latest time.
  bool loading = scene().loadPending();
  auto t0 = Clock::now();
  scene().endFrame();
  if (loading) bench_.sceneLoadMs[scene().sceneIndex()] = msSince(t0);
}

// A trace that can no longer be written ends the run too, and finish then reports it. Without a
// time limit only that or a quit does.
bool Session::done(double rt) const {
  if (world_->scene->quitRequested() || !world_->trace.writeError().empty()) return true;
  return opts_.maxSeconds && rt >= *opts_.maxSeconds - 1e-9;
}

int Session::finish() {
  world_->store.save();
  world_->trace.emit("quit");
  world_->trace.close();
  // Read after the close, so that a failure in writing out the last events counts as well.
  const std::string& failed = world_->trace.writeError();
  if (failed.empty()) return 0;
  std::fprintf(stderr, "prankhouse: %s (trace '%s')\n", failed.c_str(), opts_.trace.c_str());
  return 1;
}

double peakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The figure is in kB after a six-character label: 204800 kB gives 200 MB. Without such a line
  // the result is 0.
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

std::string BenchStats::json() const {
  std::vector<double> sorted = frameUs;
  std::sort(sorted.begin(), sorted.end());
  double mean = sorted.empty() ? 0 : std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
  // Whole-number arithmetic picks an actual sample, with no interpolation: of 200 frames, p95
  // takes index 190 in sorted order.
  auto percentile = [&](std::size_t p) {
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, sorted.size() * p / 100)];
  };
  std::string loads;
  for (auto& [i, ms] : sceneLoadMs) loads += fmt::format("{}\"{}\": {:.3f}", loads.empty() ? "" : ", ", i, ms);
  // Collects the optional fields. Each brings its own leading comma, so the text fits straight
  // after scene_load_ms, even when empty.
  std::string first = firstFrameMs ? fmt::format(", \"first_frame_ms\": {:.3f}", *firstFrameMs) : "";
  if (renderScaleSum > 0) first += fmt::format(", \"render_scale\": {:.3f}", renderScaleSum / double(frameUs.size()));
  // Taken from the unsorted list, where the front is the first frame run and not the fastest.
  if (!frameUs.empty()) first += fmt::format(", \"frame_us_first\": {:.3f}", frameUs.front());
  std::string warm;
  for (auto& [i, ms] : warmUpMs) warm += fmt::format("{}\"{}\": {:.3f}", warm.empty() ? "" : ", ", i, ms);
  if (!warm.empty()) first += ", \"warm_up_ms\": {" + warm + "}";
  std::string shown;
  for (auto& [i, us] : sceneFirstFrameUs) shown += fmt::format("{}\"{}\": {:.3f}", shown.empty() ? "" : ", ", i, us);
  if (!shown.empty()) first += ", \"scene_first_frame_us\": {" + shown + "}";
  // Doubled braces print as single ones. Speedup is simulated over real time: 600 s played in 2 s
  // gives 300.
  return fmt::format(
      "{{\"bench\": {{\"simulated_s\": {:.3f}, \"real_s\": {:.6f}, \"frames\": {}, \"speedup\": {:.1f}, "
      "\"frame_us_mean\": {:.3f}, \"frame_us_p50\": {:.3f}, \"frame_us_p95\": {:.3f}, \"frame_us_p99\": {:.3f}, "
      "\"scene_load_ms\": {{{}}}{}, \"peak_rss_mb\": {:.2f}}}}}",
      simulated, realSeconds, frameUs.size(), realSeconds > 0 ? simulated / realSeconds : 0.0, mean, percentile(50),
      percentile(95), percentile(99), loads, first, peakRssMb());
}

}  // namespace app
