/*
 * Loads every scene of a content folder in turn and either bakes and writes the light of its still
 * geometry or checks the kept bake against it. One run serves all scenes: a service registered
 * before the first load gathers the geometry each time a scene is built, and the scene's turn then
 * works from what it left. Outcomes go into the caller's report, as lines or as problems.
 */
#include "app/LightBakeStep.h"

#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "engine/Run.h"
#include "engine/content/LightBakeFile.h"
#include "engine/render/StillLight.h"

namespace app {

namespace {

// Takes the still geometry as the scene file builds it, before anything
// wakes: the same moment a load's StillLight takes it.
class StillGatherer : public engine::Service {
 public:
  explicit StillGatherer(engine::Scene& scene) : scene_(scene) {}
  void sceneBuilt() override { still = engine::gatherStill(scene_); }
  engine::StillScene still;

 private:
  engine::Scene& scene_;
};

void bakeOne(engine::Run& w, StillGatherer& gatherer, int index, bool write, BakeReport& report) {
  const std::string scene = w.content.scenePath(index);
  // The load refills the gatherer, so its geometry and hash belong to this scene only from here
  // on.
  w.scene->loadNow(index);
  const engine::StillScene& still = gatherer.still;
  const std::string rel = engine::lightBakePath(scene);
  const std::filesystem::path file = w.content.root() / rel;
  // Comes before the check of the kept file, so a scene with no still meshes needs no bake file.
  if (still.meshes.empty()) {
    report.lines.push_back(scene + ": no still meshes, no light to bake");
    return;
  }
  // Checking compares hashes only and bakes nothing.
  if (!write) {
    std::optional<engine::LightBake> kept = engine::readLightBake(file);
    if (!kept) report.problems.push_back(rel + ": missing (run scripts/bake-content)");
    else if (kept->inputHash != still.hash) report.problems.push_back(rel + ": stale (run scripts/bake-content)");
    else report.lines.push_back(scene + ": the kept light bake fits");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  engine::LightBake bake{still.hash, still.bake()};
  engine::writeLightBake(file, bake);
  std::size_t vertices = 0;
  for (const auto& m : bake.light) vertices += m.size();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Adding 512 rounds the size to the nearest KB: 1536 bytes give 2, 1535 give 1.
  report.lines.push_back(fmt::format("{}: light of {} still meshes ({} vertices) into {}, {} KB, {:.1f} s", scene,
                                     bake.light.size(), vertices, rel, (std::filesystem::file_size(file) + 512) / 1024,
                                     s));
}

}  // namespace

void bakeSceneLight(const std::string& dir, bool write, BakeReport& report) {
  engine::Run w(dir, "");
  prepareBakeRun(w);
  auto& gatherer = w.scene->addService(std::make_unique<StillGatherer>(*w.scene));
  for (int i = 0; i < w.content.sceneCount(); ++i) {
    // Caught per scene, so that one failure still leaves the later scenes their turn.
    try {
      bakeOne(w, gatherer, i, write, report);
    } catch (const std::exception& e) {
      report.problems.push_back(e.what());
    }
  }
}

}  // namespace app
