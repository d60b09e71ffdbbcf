#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Scheduler;
struct Task;

// A routine that runs over several frames: a C++20 coroutine started on a
// component with `run(...)`. The scheduler owns its frame once started.
class Sequence {
 public:
  struct promise_type {
    Task* task = nullptr;
    std::exception_ptr error;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Sequence(Handle h) : h_(h) {}
  Handle h_;
};

// Names a started sequence; `co_await handle` waits until it has ended.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(Scheduler* s, uint64_t id) : sched_(s), id_(id) {}
  bool running() const;
  uint64_t id() const { return id_; }

  bool await_ready() const { return !running(); }
  void await_suspend(Sequence::Handle waiter) const;
  void await_resume() const {}

 private:
  Scheduler* sched_ = nullptr;
  uint64_t id_ = 0;
};

enum class WaitKind { None, Scaled, Realtime, NextFrame, Sequence };

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const {}
};

// Waits `seconds` of scaled game time, counted from where the previous wait
// of this sequence ended (so chained waits never drift with the frame rate).
inline WaitAwaiter wait(double seconds) { return {WaitKind::Scaled, seconds}; }
// Waits real seconds; keeps running while the time scale is 0.
inline WaitAwaiter waitRealtime(double seconds) { return {WaitKind::Realtime, seconds}; }
// Resumes in the next frame.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }

}  // namespace engine
