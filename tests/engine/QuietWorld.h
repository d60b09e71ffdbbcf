#pragma once
// The prologue every test world shares: the log stays off the terminal and
// the trace is kept in memory, where the test reads it.
#include "engine/Run.h"

namespace testworld {

inline void quiet(engine::Run& w) {
  w.log.setEcho(false);
  w.trace.captureLines(true);
}

}  // namespace testworld
