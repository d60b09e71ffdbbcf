#pragma once
// A component that notes every lifecycle callback it receives, so tests can
// compare the order the engine ran them in.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace coretest {

// "Label.callback" for every callback of every Probe, in the order they ran.
inline std::vector<std::string> journal;

// The journal without the entries of one callback (update runs every frame).
inline std::vector<std::string> journalWithout(const std::string& callback) {
  std::vector<std::string> out;
  for (const std::string& e : journal)
    if (!e.ends_with("." + callback)) out.push_back(e);
  return out;
}

class Probe : public engine::Component {
 public:
  std::string label;  // the object's name when empty

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDestroy() override { note("onDestroy"); }

  void note(const char* what) { journal.push_back((label.empty() ? object().name() : label) + "." + what); }

  static void registerType(engine::TypeRegistry& r) { r.add<Probe>("Probe").field("label", &Probe::label); }
};

}  // namespace coretest
