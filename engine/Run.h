#pragma once
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/trace/Log.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Ui.h"

namespace engine {

// Everything a run owns, in the order it must be built and torn down: the
// trace and log first, then the type registry, content and store, then the
// scene with its UI pass, the first of its services. The program, tests and
// benchmarks all build one of these.
struct Run {
  // `dataDir` empty: the store lives in memory only.
  Run(const std::string& contentDir, const std::string& dataDir, uint32_t seed = 1)
      : log(trace),
        content(contentDir),
        store(dataDir, log),
        scene(std::make_unique<Scene>(types, content, store, trace, log, seed)) {
    installUi(*scene);
    store.setObserver([this](const Store::Write& w) {
      if (w.key.empty()) trace.emit("prefs", {{"key", "save"}, {"value", nullptr}, {"ok", w.ok}});
      else if (w.ival) trace.emit("prefs", {{"key", w.key}, {"value", *w.ival}, {"ok", w.ok}});
      else trace.emit("prefs", {{"key", w.key}, {"value", w.sval}, {"ok", w.ok}});
    });
  }
  ~Run() { scene.reset(); }

  // Runs whole frames of `frame` real seconds for `seconds`, rounded to the
  // nearest frame (the way tests and tools step a run).
  void run(double seconds, float frame) {
    for (int i = 0; i < static_cast<int>(seconds / frame + 0.5); ++i) scene->frame(frame);
  }

  Trace trace;
  Log log;
  TypeRegistry types;
  Content content;
  Store store;
  std::unique_ptr<Scene> scene;
};

}  // namespace engine
