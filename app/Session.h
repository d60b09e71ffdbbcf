#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Script.h"
#include "engine/audio/AudioBackend.h"
#include "engine/Run.h"

namespace app {

// Timings a --bench run prints at exit.
struct BenchStats {
  std::vector<double> frameUs;
  std::map<int, double> sceneLoadMs;
  double simulated = 0;
  double realSeconds = 0;
  std::optional<double> firstFrameMs;
  // The scale the window's 3D views were drawn at, summed over its frames.
  double renderScaleSum = 0;
  // The window's offscreen draws of each scene just loaded, by build index.
  std::map<int, double> warmUpMs;
  // The time of each scene's first frame on screen, by build index (the
  // first time it is shown).
  std::map<int, double> sceneFirstFrameUs;
  std::string json() const;
};

// One run of the game, shared by both front-ends: the world with every
// engine room and game type, the trace, the script and the first scene.
class Session {
 public:
  // Builds the world; `audio` picks the sound backend once the log exists
  // (none: sound only keeps time).
  using AudioFactory = std::function<std::unique_ptr<engine::AudioBackend>(engine::Log&)>;
  explicit Session(const Options& o, const AudioFactory& audio = {});
  // Loads the script and the first scene; the exit status on failure.
  std::optional<int> begin();
  // One frame: due script steps, then the frame up to drawing.
  void runFrame(float realDt, double rt);
  // Destroys and scene loads, timed for --bench.
  void endFrame();
  // Saves, ends the trace and gives the exit status: 1 when the trace
  // could not be written whole (with one line on stderr), else 0.
  int finish();
  // The run ends on quit, after --max-seconds, or once a trace write failed.
  bool done(double rt) const;

  engine::Run& world() { return *world_; }
  engine::Scene& scene() { return *world_->scene; }
  ScriptPlayer* script() { return script_.get(); }
  BenchStats& bench() { return bench_; }
  const Options& options() const { return opts_; }

 private:
  Options opts_;
  std::unique_ptr<engine::Run> world_;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<Autoplay> autoplay_;
  BenchStats bench_;
};

// Peak resident memory of this process in megabytes.
double peakRssMb();

}  // namespace app
