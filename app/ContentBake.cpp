#include "app/ContentBake.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Options.h"
#include "app/Types.h"
#include "engine/audio/AudioBackend.h"
#include "engine/Run.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/Navigation.h"

namespace app {

namespace {

// The scene is built exactly as a run builds it, so the bake sees the same
// triangles as a load will.
void bakeScene(engine::Run& w, int index, bool write, BakeReport& report) {
  const std::string scene = w.content.scenePath(index);
  const size_t linesBefore = w.log.lines().size();
  w.scene->loadNow(index);
  auto& nav = w.scene->service<engine::Navigation>();
  if (!nav.mesh().baked()) {
    report.lines.push_back(scene + ": no walkable floor, nothing to bake");
    return;
  }
  if (!write) {
    // A load says when the kept bake does not fit.
    auto said = std::find_if(w.log.lines().begin() + static_cast<long>(linesBefore), w.log.lines().end(),
                             [](const std::string& l) { return l.starts_with("navmesh of"); });
    if (said != w.log.lines().end()) report.problems.push_back(*said + " (run scripts/bake-content)");
    else report.lines.push_back(scene + ": the kept navmesh fits");
    return;
  }
  // What the load found may be a kept bake: bake afresh from the scene.
  const size_t errorsBefore = w.log.errors().size();
  nav.bake();
  if (w.log.errors().size() != errorsBefore || !nav.mesh().baked()) {
    const bool said = w.log.errors().size() != errorsBefore;
    report.problems.push_back(scene + ": the navmesh bake failed: " + (said ? w.log.errors().back() : "no mesh"));
    return;
  }
  const std::string file = engine::navBakePath(scene);
  engine::writeNavBake(w.content.root() / file, nav.inputHash(), nav.mesh());
  report.lines.push_back(fmt::format("{}: {} navmesh polygons into {}", scene, nav.mesh().polygonCount(), file));
}

}  // namespace

void prepareBakeRun(engine::Run& w) {
  w.log.setEcho(false);
  registerAllTypes(w.types);
  Options o;
  o.headless = true;
  installServices(*w.scene, o, nullptr);
}

BakeReport bakeContent(const std::string& dir, bool write) {
  BakeReport report;
  engine::Run w(dir, "");
  prepareBakeRun(w);
  for (int i = 0; i < w.content.sceneCount(); ++i) {
    try {
      bakeScene(w, i, write, report);
    } catch (const std::exception& e) {
      report.problems.push_back(e.what());
    }
  }
  return report;
}

}  // namespace app
