// NPCs in the range scene: the range's own yard, building, player and NPC
// kinds (patroller, guard, hunter, the two fighting factions and the
// companion), copied onto grids over the yard until there are N of them.
// One iteration is one frame of the whole scene at 60 frames a second,
// after the spawn and the first second's blindness are over, so perception,
// patrols, fights and the hunt are all in the figure. The NPCs cannot die,
// so the count stays N while they fight.
//
// "per_npc" is the frame time divided by N: it stays flat when the cost of
// an NPC does not grow with the crowd. "patrol", "watch", "attack" and
// "search" count the NPCs in each behaviour after the last frame.
//
// The frame loop is single-threaded; pin it to one core for steady figures:
//   taskset -c 2 build/bench/npc_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Run.h"
#include "game/GameTypes.h"
#include "game/npc/AI.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmupFrames = 3 * 60;

// A zone of the yard the NPCs of some kinds are spread over on a grid.
struct Zone {
  float x0, x1, z0, z1;
  std::vector<std::string> kinds;
};

// The range's yard spans -20..20 on x and z, its building 5..17 on both.
// Half of the crowd are the calm kinds (the route's patroller and the
// guard, both of faction 2) in the west half, round the patrol route and the
// player; the rest, the fighting kinds (the hunter, the factions 1 and 3
// facing each other, the companion), in the south-east.
const Zone kCalm{-19, -3, -19, 19, {"Patroller", "Guard"}};
const Zone kFighters{5, 19, -19, 4, {"Hunter", "BlueA", "RedA", "BlueB", "RedB", "Buddy"}};

void place(const Zone& zone, int count, const std::map<std::string, json>& kinds, json& out) {
  const float width = zone.x1 - zone.x0, depth = zone.z1 - zone.z0;
  const float spacing = std::sqrt(width * depth / static_cast<float>(count));
  const int columns = std::max(1, static_cast<int>(std::round(width / spacing)));
  const int rows = (count + columns - 1) / columns;
  const float dx = width / static_cast<float>(columns), dz = depth / static_cast<float>(rows);
  for (int i = 0; i < count; ++i) {
    const std::string& kind = zone.kinds[i % zone.kinds.size()];
    auto found = kinds.find(kind);
    if (found == kinds.end()) throw std::runtime_error("the range scene has no NPC named " + kind);
    json npc = found->second;
    // The first of each kind keeps its name: the scene's triggers refer
    // to it.
    if (i >= static_cast<int>(zone.kinds.size())) npc["name"] = kind + "_" + std::to_string(i);
    float x = zone.x0 + dx * (0.5f + static_cast<float>(i % columns));
    float z = zone.z0 + dz * (0.5f + static_cast<float>(i / columns));
    npc["transform"]["position"] = {x, 0, z};
    npc["components"].push_back({{"type", "NPCDamage"}, {"hitPoints", 1e9}});
    out.push_back(npc);
  }
}

// The range scene with its NPCs replaced by `count` copies of its own kinds
// and without the spawner (whose recruits would change the count).
json rangeWithNpcs(const fs::path& content, int count) {
  json scene = json::parse(std::ifstream(content / "scenes" / "npc-range.json"));
  auto& objects = scene["objects"];
  for (auto it = objects.begin(); it != objects.end();) it = (*it)["name"] == "Spawner" ? objects.erase(it) : it + 1;
  for (auto& o : objects) {
    if (o["name"] != "NPCs") continue;
    std::map<std::string, json> kinds;
    for (auto& npc : o["children"]) kinds[npc["name"]] = npc;
    json npcs = json::array();
    place(kCalm, count / 2, kinds, npcs);
    place(kFighters, count - count / 2, kinds, npcs);
    o["children"] = npcs;
  }
  return scene;
}

// A content folder that is the game's own but for its single scene: the
// generated range.
struct BenchContent {
  fs::path root;

  explicit BenchContent(int count) {
    const fs::path source = PH_SOURCE_CONTENT;
    root = fs::temp_directory_path() / ("npc-bench-" + std::to_string(getpid()) + "-" + std::to_string(count));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(source)) {
      std::string name = entry.path().filename().string();
      if (name != "scenes" && name != "build.json") fs::create_directory_symlink(entry.path(), root / name);
    }
    json build = json::parse(std::ifstream(source / "build.json"));
    build["scenes"] = {"scenes/range.json"};
    std::ofstream(root / "build.json") << build.dump();
    std::ofstream(root / "scenes" / "range.json") << rangeWithNpcs(source, count).dump();
  }
  ~BenchContent() { fs::remove_all(root); }
};

void BM_NpcRange(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchContent content(count);
  engine::Run w{content.root.string(), ""};
  engine::registerEngineTypes(w.types);
  game::registerGameTypes(w.types);
  engine::installEngineServices(*w.scene);
  w.log.setEcho(false);
  w.scene->loadNow(0);
  for (int f = 0; f < kWarmupFrames; ++f) w.scene->frame(kFrame);
  for (auto _ : state) w.scene->frame(kFrame);
  if (!w.log.errors().empty()) state.SkipWithError(w.log.errors().front().c_str());
  // What the crowd is doing at the end, to show that the figure covers
  // fights and hunts, not only walks.
  std::map<std::string, int> doing;
  w.scene->forEachObject([&](engine::Object& o) {
    if (auto* ai = o.getComponent<game::AI>()) ++doing[ai->behaviour()];
  });
  for (const char* s : {"patrol", "watch", "attack", "search"}) state.counters[s] = doing[s];
  if (doing["idle"] > 0) state.SkipWithError("an NPC found no navmesh under it");
  state.counters["per_npc"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 20 s of play per figure.
BENCHMARK(BM_NpcRange)->Arg(10)->Arg(50)->Arg(200)->Iterations(20 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace
