#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/time/Clock.h"

namespace engine {

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& t : tasks_)
    if (t->handle) t->handle.destroy();
  tasks_.clear();
  calls_.clear();
}

Task* Scheduler::find(uint64_t id) const {
  // Tasks are appended with growing ids and swept in place, so the list
  // stays sorted by id: a sequence awaiting another is checked in log time,
  // not by walking every task of the scene.
  auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                             [](const std::unique_ptr<Task>& t, uint64_t wanted) { return t->id < wanted; });
  return it != tasks_.end() && (*it)->id == id ? it->get() : nullptr;
}

bool Scheduler::running(uint64_t id) const {
  Task* t = find(id);
  return t && !t->done;
}

bool SequenceHandle::running() const { return sched_ && sched_->running(id_); }

void SequenceHandle::await_suspend(Sequence::Handle waiter) const {
  Task* t = waiter.promise().task;
  sched_->suspend(*t, WaitKind::Sequence, 0, id_);
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
  Task* t = h.promise().task;
  // The scheduler is reached through the task's owner scene.
  t->owner->scene().scheduler().suspend(*t, kind, seconds);
}

SequenceHandle Scheduler::start(Component& owner, Sequence seq) {
  Sequence::Handle h = seq.release();
  if (!h) return {};
  if (!owner.object().activeInHierarchy()) {
    h.destroy();
    scene_.reportError(&owner, "run", "cannot start a sequence on inactive object '" + owner.object().path() + "'");
    return {};
  }
  auto task = std::make_unique<Task>();
  task->id = nextId_++;
  task->handle = h;
  task->owner = &owner;
  task->ownerLife = owner.lifeToken();
  task->cursor = scene_.clock().time();
  task->realCursor = scene_.clock().realtime();
  h.promise().task = task.get();
  Task& t = *task;
  tasks_.push_back(std::move(task));
  resume(t);
  return {this, t.id};
}

void Scheduler::suspend(Task& t, WaitKind kind, double seconds, uint64_t waitingOn) {
  t.wait = kind;
  t.waited = seconds;
  t.waitingOn = waitingOn;
  const Clock& c = scene_.clock();
  if (kind == WaitKind::Scaled) t.due = t.cursor + seconds;
  if (kind == WaitKind::Realtime) t.due = t.realCursor + seconds;
  if (kind == WaitKind::NextFrame) t.readyFrame = c.frameCount() + 1;
}

bool Scheduler::ready(const Task& t) const {
  if (t.done || t.stopped) return false;
  const Clock& c = scene_.clock();
  // A zero-length wait never resumes twice in one frame.
  bool again = t.lastResumeFrame != c.frameCount() || t.waited > 0;
  switch (t.wait) {
    case WaitKind::Scaled: return again && c.time() + kEpsilon >= t.due;
    case WaitKind::Realtime: return again && c.realtime() + kEpsilon >= t.due;
    case WaitKind::NextFrame: return c.frameCount() >= t.readyFrame;
    case WaitKind::Sequence: return !running(t.waitingOn);
    case WaitKind::None: return false;
  }
  return false;
}

void Scheduler::resume(Task& t) {
  const Clock& c = scene_.clock();
  // Chained waits count from the due time, anything else from now.
  if (t.wait == WaitKind::Scaled) t.cursor = t.due, t.realCursor = c.realtime();
  else if (t.wait == WaitKind::Realtime) t.realCursor = t.due, t.cursor = c.time();
  else if (t.wait != WaitKind::None) t.cursor = c.time(), t.realCursor = c.realtime();
  t.wait = WaitKind::None;
  t.lastResumeFrame = c.frameCount();
  stack_.push_back(&t);
  t.handle.resume();
  stack_.pop_back();
  if (t.handle.done()) {
    if (auto err = t.handle.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        if (!t.ownerLife.expired()) scene_.reportError(t.owner, "sequence", e.what());
      }
    }
    finish(t);
  } else if (t.stopped) {
    finish(t);
  }
}

void Scheduler::finish(Task& t) {
  t.done = true;
  if (t.handle) t.handle.destroy();
  t.handle = {};
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& t : tasks_) {
    if (t->owner != &owner || t->done) continue;
    t->stopped = true;
    // A sequence that is running right now (it stopped itself, or a
    // sequence it started did) is finished when it next suspends.
    if (std::find(stack_.begin(), stack_.end(), t.get()) == stack_.end()) finish(*t);
  }
}

void Scheduler::sweep() {
  if (!stack_.empty()) return;
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->done; });
}

void Scheduler::runDue() {
  bool progress = true;
  while (progress) {
    progress = false;
    for (size_t i = 0; i < tasks_.size(); ++i) {
      Task& t = *tasks_[i];
      if (t.ownerLife.expired() && !t.done) {
        finish(t);
        continue;
      }
      if (!ready(t)) continue;
      resume(t);
      progress = true;
    }
  }
  sweep();
  runDueCalls();
}

void Scheduler::invoke(Component& owner, std::string op, double delay) {
  const TypeInfo* type = owner.typeInfo();
  if (!type || !type->op(op)) {
    scene_.reportError(&owner, "invoke", "no operation '" + op + "' on " + owner.typeName());
    return;
  }
  calls_.push_back({Ref<Component>(&owner), std::move(op), scene_.clock().time() + delay, nextOrder_++});
}

void Scheduler::runDueCalls() {
  double now = scene_.clock().time() + kEpsilon;
  auto sooner = [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; };
  // Most frames add nothing that is due before what waits already, and a
  // sort of a sorted list would only cost a buffer each frame.
  if (!std::is_sorted(calls_.begin(), calls_.end(), sooner)) std::stable_sort(calls_.begin(), calls_.end(), sooner);
  // Only calls already due when the pass begins run now; each one may
  // cancel or add others.
  std::vector<uint64_t> due;
  for (const Call& c : calls_)
    if (c.due <= now) due.push_back(c.order);
  for (uint64_t order : due) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
    if (it == calls_.end()) continue;
    Call call = std::move(*it);
    calls_.erase(it);
    if (call.owner) scene_.callOperation(*call.owner, call.op);
  }
  std::erase_if(calls_, [](const Call& c) { return !c.owner; });
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view op) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner.get() == &owner && (op.empty() || c.op == op); });
}

bool Scheduler::isInvoking(const Component& owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner.get() == &owner && (op.empty() || c.op == op); });
}

}  // namespace engine
