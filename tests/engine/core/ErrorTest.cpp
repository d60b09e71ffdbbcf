// A content error inside a callback abandons only that callback: one error
// line in the log and the trace, and the frame goes on.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Run.h"

using namespace engine;

namespace {

// Reaches once for a child that is not there, in the callback named by
// `failIn`; counts the callbacks that ran to their end.
class Fragile : public Component {
 public:
  std::string failIn;
  bool failed = false;
  std::map<std::string, int> finished;

  void awake() override { step("awake"); }
  void onEnable() override { step("onEnable"); }
  void start() override { step("start"); }
  void update() override { step("update"); }
  void Open() { step("Open"); }

 private:
  void step(const std::string& where) {
    if (where == failIn && !failed) {
      failed = true;
      object().child("Handle");
    }
    ++finished[where];
  }
};

class Counter : public Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

// Picks an entry of a list by an index that came from content.
class Picker : public Component {
 public:
  std::vector<std::string> items{"left", "right"};
  long index = 0;
  std::string picked;
  int finished = 0;
  void update() override {
    picked = at(items, index, "items");
    ++finished;
  }
};

// A world of its own for each case, so each counts its own error lines.
struct ErrorWorld {
  engine::Run w{PH_TEST_DATA, ""};
  Scene& scene = *w.scene;

  ErrorWorld() {
    w.types.add<Fragile>("Fragile").op("Open", &Fragile::Open);
    w.log.setEcho(false);
    w.trace.captureLines(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
  }
  // The one error line, checked to be in the log and the trace alike.
  std::string onlyError() {
    EXPECT_EQ(w.log.errors().size(), 1u);
    auto traced = w.trace.lines("error");
    EXPECT_EQ(traced.size(), 1u);
    if (w.log.errors().size() != 1 || traced.size() != 1) return {};
    EXPECT_EQ(nlohmann::json::parse(traced[0])["msg"], w.log.errors()[0]);
    EXPECT_EQ(w.log.errors()[0].find('\n'), std::string::npos);
    return w.log.errors()[0];
  }
};

TEST(Errors, ContentErrorInACallbackAbandonsOnlyThatCallback) {
  for (const char* where : {"awake", "onEnable", "start", "update", "Open"}) {
    SCOPED_TRACE(where);
    ErrorWorld ew;
    Scene& scene = ew.scene;
    Object& box = scene.createObject("Box");
    auto made = std::make_unique<Fragile>();
    made->failIn = where;
    Fragile& f = static_cast<Fragile&>(box.addComponent(std::move(made)));
    Counter& next = box.addComponent<Counter>();
    ew.frames(2);
    scene.callOperation(f, "Open");

    std::map<std::string, int> expected = {{"awake", 1}, {"onEnable", 1}, {"start", 1}, {"update", 2}, {"Open", 1}};
    if (--expected[where] == 0) expected.erase(where);
    EXPECT_EQ(f.finished, expected);
    EXPECT_EQ(next.updates, 2);
    EXPECT_EQ(ew.onlyError(), "Fragile." + std::string(where) + " on 'Box': object 'Box' has no child 'Handle'");
  }
}

TEST(Errors, UnknownOperationByNameIsReported) {
  ErrorWorld ew;
  Scene& scene = ew.scene;
  Fragile& f = scene.createObject("Box").addComponent<Fragile>();
  scene.callOperation(f, "Close");
  EXPECT_EQ(ew.onlyError(), "Fragile.Close on 'Box': no such operation on Fragile");
  EXPECT_TRUE(ew.w.trace.lines("call").empty());
  scene.callOperation(f, "Open");
  EXPECT_EQ(ew.w.trace.lines("call").size(), 1u);
  EXPECT_EQ(f.finished["Open"], 1);
}

TEST(Errors, IndexOutOfRangeAbandonsTheOperation) {
  struct Case {
    long index;
    std::string picked;  // empty: out of range
  };
  for (const Case& c : std::vector<Case>{{0, "left"}, {1, "right"}, {2, ""}, {-1, ""}, {99, ""}}) {
    SCOPED_TRACE(c.index);
    ErrorWorld ew;
    Picker& p = ew.scene.createObject("Chooser").addComponent<Picker>();
    p.index = c.index;
    ew.frames(1);
    if (c.picked.empty()) {
      EXPECT_EQ(p.finished, 0);
      EXPECT_EQ(ew.onlyError(),
                "Picker.update on 'Chooser': items has no entry " + std::to_string(c.index) + " (size 2)");
    } else {
      EXPECT_EQ(p.finished, 1);
      EXPECT_EQ(p.picked, c.picked);
      EXPECT_TRUE(ew.w.log.errors().empty());
    }
  }
}

}  // namespace
