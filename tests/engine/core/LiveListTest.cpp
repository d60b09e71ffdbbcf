// The renderer draws what the live lists hold: a mesh renderer is in its
// list exactly while it is enabled on an active object, in the order the
// renderers came alive, and a scene load leaves none of the old scene's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Probe.h"
#include "engine/core/LiveList.h"
#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"

using namespace engine;

namespace {

// One engine run per test, with an empty journal of lines captured in its trace. The scene
// reference is bound from the run, so the run must stay the first member. Probe is registered in
// SetUp, before a test body can load a scene.
struct LiveListTest : testing::Test {
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/core/data", ""};
  Scene& scene = *w.scene;

  void SetUp() override {
    coretest::Probe::registerType(w.types);
    w.log.setEcho(false);
    w.trace.captureLines(true);
  }
  MeshRenderer& mesh(const char* name, Object* parent = nullptr) {
    return scene.createObject(name, parent).addComponent<MeshRenderer>();
  }
  // Names are read out in list order, so one comparison checks both membership and order.
  std::vector<std::string> live() {
    std::vector<std::string> names;
    for (MeshRenderer* m : liveList<MeshRenderer>(scene).items()) names.push_back(m->object().name());
    return names;
  }
};

TEST_F(LiveListTest, HoldsARendererExactlyWhileItIsLive) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(MeshRenderer&)> stop, resume;
  };
  const Case cases[] = {
      {"disabled", [](MeshRenderer& m) { m.setEnabled(false); }, [](MeshRenderer& m) { m.setEnabled(true); }},
      {"its object deactivated", [](MeshRenderer& m) { m.object().setActive(false); },
       [](MeshRenderer& m) { m.object().setActive(true); }},
      {"its parent deactivated", [](MeshRenderer& m) { m.object().parent()->setActive(false); },
       [](MeshRenderer& m) { m.object().parent()->setActive(true); }},
  };
  for (const Case& c : cases) {
    // Reloading scene 0 clears the previous case's renderers; otherwise the next case would find
    // an extra First, Last and Middle in the list.
    scene.loadNow(0);
    Object& parent = scene.createObject("Parent");
    mesh("First");
    // Only Middle gets the parent, so deactivating that parent leaves First and Last live. Sitting
    // between them also makes a return to the old place distinguishable from a return at the end.
    MeshRenderer& middle = mesh("Middle", &parent);
    mesh("Last");
    ASSERT_EQ(live(), (Names{"First", "Middle", "Last"})) << c.what;
    c.stop(middle);
    EXPECT_EQ(live(), (Names{"First", "Last"})) << c.what;
    c.resume(middle);
    EXPECT_EQ(live(), (Names{"First", "Last", "Middle"})) << c.what << ": back, as the latest to come alive";
  }
}

TEST_F(LiveListTest, ADestroyedRendererAndTheOldScenesLeaveTheList) {
  scene.loadNow(0);
  MeshRenderer& gone = mesh("Gone");
  mesh("Stays");
  scene.destroy(gone.object());
  // The list is read after a whole frame, so the test does not demand that destroy takes effect at
  // once.
  scene.frame(1.0f / 60);
  EXPECT_EQ(live(), std::vector<std::string>{"Stays"});
  // Stays is still live here, so an empty list proves the load removed it, and also that scene 2
  // adds no live mesh renderer.
  scene.loadNow(2);
  EXPECT_TRUE(live().empty()) << "a load left the old scene's renderers behind";
}

}  // namespace
