#pragma once
// A world with the UI types and the menu scene of data/: buttons that show
// and hide "Secret" and call operations of the Counter on "Target".
#include <gtest/gtest.h>

#include "engine/Run.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"
#include "engine/QuietWorld.h"

namespace uitest {

class Counter : public engine::Component {
 public:
  int total = 0;
  int ticks = 0;
  std::string said;
  void Add(int n) { total += n; }
  void Say(const std::string& s) { said = s; }
  void Tick() { ++ticks; }
};

struct UiWorld : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/ui/data", ""};
  engine::Scene& scene = *w.scene;
  engine::Ui& ui = scene.service<engine::Ui>();

  void SetUp() override {
    engine::registerUiTypes(w.types);
    w.types.add<Counter>("Counter").op("Add", &Counter::Add).op("Say", &Counter::Say).op("Tick", &Counter::Tick);
    testworld::quiet(w);
    scene.loadNow(0);
    scene.frame(1.0f / 60);
  }
  engine::Object& path(const char* p) {
    engine::Object* o = scene.findPath(p);
    if (!o) throw std::runtime_error(std::string("the menu has no ") + p);
    return *o;
  }
  Counter& counter() { return path("Target").get<Counter>(); }
  engine::Button& button(const char* name) {
    return path((std::string("Canvas/") + name).c_str()).get<engine::Button>();
  }
  // A finger down and up at one screen point, seen in the next frame.
  void tap(engine::Vec2 at, int finger = 0) {
    ui.queuePointer(finger, at, true);
    ui.queuePointer(finger, at, false);
    scene.frame(1.0f / 60);
  }
};

}  // namespace uitest
