#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;
class Object;
class Scene;

// A sequence owned by the scheduler.
struct Task {
  uint64_t id = 0;
  Sequence::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<const char> ownerLife;
  WaitKind wait = WaitKind::None;
  double due = 0;
  double waited = 0;  // length of the wait in progress
  double cursor = 0;  // scaled time the next wait counts from
  double realCursor = 0;
  long readyFrame = 0;  // for NextFrame
  long lastResumeFrame = -1;
  uint64_t waitingOn = 0;  // for Sequence
  bool done = false;
  bool stopped = false;
};

// Runs sequences and delayed calls. Everything is counted in the scene's
// clock; a wait is due within 1e-4 s of its time so float rounding never
// costs a frame.
class Scheduler {
 public:
  static constexpr double kEpsilon = 1e-4;

  explicit Scheduler(Scene& scene) : scene_(scene) {}
  ~Scheduler();

  SequenceHandle start(Component& owner, Sequence seq);
  bool running(uint64_t id) const;
  void stopAll(const Component& owner);
  // Resumes due sequences, then runs due delayed calls.
  void runDue();
  void clear();
  size_t taskCount() const { return tasks_.size(); }

  void invoke(Component& owner, std::string op, double delay);
  void cancelInvoke(const Component& owner, std::string_view op = {});
  bool isInvoking(const Component& owner, std::string_view op) const;

  // Used by the awaiters.
  void suspend(Task& t, WaitKind kind, double seconds, uint64_t waitingOn = 0);

 private:
  struct Call {
    Ref<Component> owner;
    std::string op;
    double due;
    uint64_t order;
  };
  Task* find(uint64_t id) const;
  bool ready(const Task& t) const;
  void resume(Task& t);
  void finish(Task& t);
  void sweep();
  void runDueCalls();

  Scene& scene_;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
  uint64_t nextOrder_ = 1;
  std::vector<Task*> stack_;  // sequences being resumed, innermost last
};

}  // namespace engine
