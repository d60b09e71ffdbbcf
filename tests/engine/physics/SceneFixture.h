/*
 * Gives the physics tests a scene with physics installed, helpers to place objects, and a
 * component that logs trigger callbacks as text. SetUp registers the component types before a test
 * can load a scene. Tests then advance time with steps and compare the logged strings in order.
 */
#pragma once
// A run with physics, and a component that notes the overlaps it hears of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MeshRenderer.h"
#include "engine/Run.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/QuietWorld.h"

namespace engine::test {

class Recorder : public Component {
 public:
  std::vector<std::string> heard;
  void onTriggerEnter(Collider& other) override { heard.push_back("enter " + other.object().name()); }
  void onTriggerExit(Collider& other) override { heard.push_back("exit " + other.object().name()); }
};

struct PhysicsScene : ::testing::Test {
  // Has to be declared before scene, which binds to what it points at during construction.
  engine::Run w{std::string(PH_TEST_DATA) + "/engine/physics/data", ""};
  Scene& scene = *w.scene;

  void SetUp() override {
    registerPhysicsTypes(w.types);
    MeshRenderer::registerType(w.types);
    installPhysics(scene);
    testworld::quiet(w);
  }

  Physics& physics() { return scene.service<engine::Physics>(); }
  // One frame of exactly one physics step.
  void steps(int n) {
    for (int i = 0; i < n; ++i) scene.frame(0.02f);
  }
  Object& make(const std::string& name, Vec3 position, Object* parent = nullptr) {
    Object& o = scene.createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  // Centred at y -0.5 and one unit high, so its top lies at y 0.
  Object& floor() {
    Object& o = make("Floor", {0, -0.5f, 0});
    o.addComponent<BoxCollider>().size = {40, 1, 40};
    return o;
  }
};

}  // namespace engine::test
