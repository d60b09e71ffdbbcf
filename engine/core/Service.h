#pragma once

namespace engine {

// A part of the engine that joins the frame (physics, navigation,
// animation, audio, UI). Every hook is optional; hooks run in the order the
// services were added to the scene.
class Service {
 public:
  virtual ~Service() = default;
  // After input was sampled: hit tests and button presses.
  virtual void input() {}
  // For each physics step of `dt`: before the fixedUpdate callbacks
  // (colliders take their poses), the step itself, then after it (trigger
  // callbacks).
  virtual void beforeStep(float dt) {}
  virtual void step(float dt) {}
  virtual void afterStep() {}
  // After update and the due sequences: animation, agents, sound advance.
  virtual void lateUpdate(float dt) {}
  // A scene file was built: its objects exist with their fields read, none
  // is awake yet.
  virtual void sceneBuilt() {}
  // The current scene is about to be torn down.
  virtual void sceneUnloading() {}
};

}  // namespace engine
