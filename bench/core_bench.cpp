// Frame costs of the engine core: an empty frame (goal: under 5 us), a
// frame of 1,000 objects that each update a component (goal: under 100 us),
// and one trace event written to a file (goal: under 1 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Run.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr float kFrame = 1.0f / 60;

// Drifts and turns its object a little every frame, as a patrolling prop
// would.
class Drifter : public Component {
 public:
  Vec3 velocity{0.5f, 0, 1};
  float turnRate = 30;
  void update() override {
    float dt = clock().deltaTime();
    transform().setLocalPosition(transform().localPosition() + velocity * dt);
    transform().setLocalRotation(transform().localRotation() * angleAxis(turnRate * dt, kUp));
  }
};

// A headless world with no content folder and the store in memory.
std::unique_ptr<engine::Run> makeWorld() {
  auto w = std::make_unique<engine::Run>(fs::temp_directory_path().string(), "");
  w->log.setEcho(false);
  return w;
}

void BM_EmptyFrame(benchmark::State& state) {
  auto w = makeWorld();
  for (auto _ : state) w->scene->frame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

// `range(0)` objects in all, as roots or spread under `range(1)` parents.
void BM_FrameOfUpdatingObjects(benchmark::State& state) {
  auto w = makeWorld();
  Scene& scene = *w->scene;
  const int count = static_cast<int>(state.range(0));
  const int parents = static_cast<int>(state.range(1));
  std::vector<Object*> holders;
  for (int p = 0; p < parents; ++p) holders.push_back(&scene.createObject("Room" + std::to_string(p)));
  for (int i = 0; i < count; ++i) {
    Object* parent = holders.empty() ? nullptr : holders[static_cast<size_t>(i % parents)];
    scene.createObject("Prop" + std::to_string(i), parent).addComponent<Drifter>();
  }
  scene.frame(kFrame);  // every start runs before the timing begins
  for (auto _ : state) scene.frame(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfUpdatingObjects)->Args({1000, 0})->Args({1000, 20});

void BM_TraceEventToFile(benchmark::State& state) {
  fs::path file = fs::temp_directory_path() / ("ph-core-bench-" + std::to_string(getpid()) + ".jsonl");
  {
    Trace trace;
    if (!trace.open(file.string())) {
      state.SkipWithError("cannot open the trace file");
      return;
    }
    const std::string obj = "Teacher", comp = "TeacherAI", op = "NextDestination";
    trace.setStamp(1234, 20.566667, 21.5);
    for (auto _ : state) trace.emit("call", {{"obj", obj}, {"comp", comp}, {"op", op}});
  }
  fs::remove(file);
}
BENCHMARK(BM_TraceEventToFile);

}  // namespace
