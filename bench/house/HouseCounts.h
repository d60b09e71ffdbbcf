#pragma once

namespace bench {

// What a run of the house workload did, counted as it happens.
struct HouseCounts {
  long frames = 0;
  long physicsSteps = 0;
  long arrivals = 0;
  long giveups = 0;
  long pathQueries = 0;
  long rays = 0;
  long rayHits = 0;
  long triggerEnters = 0;
  long triggerExits = 0;
  long spawnDraws = 0;
};

}  // namespace bench
