#include "app/Headless.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/Session.h"

namespace app {

static constexpr double kDefaultMaxSeconds = 600;

// SIGTERM, SIGINT or SIGHUP ends a headless run like a quit: at the end of
// the frame, with the store flushed and the trace closed. The handlers come
// before the session is built, so that no moment of the start-up takes the
// default action.
static volatile std::sig_atomic_t stopSignal = 0;
static void requestStop(int signal) { stopSignal = signal; }

int runHeadless(const Options& opts) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, requestStop);
  Options o = opts;
  if (!o.maxSeconds) o.maxSeconds = kDefaultMaxSeconds;
  std::unique_ptr<Session> made;
  try {
    made = std::make_unique<Session>(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prankhouse: %s\n", e.what());
    return 2;
  }
  Session& session = *made;
  if (auto status = session.begin()) return *status;
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  long frame = 0;
  double rt = 0;
  while (!session.done(rt) && !stopSignal) {
    ++frame;
    rt = frame * static_cast<double>(o.fixedDt);
    auto t0 = Clock::now();
    session.runFrame(o.fixedDt, rt);
    try {
      session.endFrame();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "prankhouse: %s\n", e.what());
      session.finish();
      return 2;
    }
    if (o.bench)
      session.bench().frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  int status = session.finish();
  if (o.bench) {
    auto& b = session.bench();
    b.simulated = session.scene().clock().time();
    b.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s\n", b.json().c_str());
  }
  return status;
}

}  // namespace app
