/*
 * Adds door crossings to the run's shared counts, whatever collider made them.
 */
#include "bench/house/DoorCounter.h"

namespace bench {

void DoorCounter::onTriggerEnter(engine::Collider&) { ++counts_->triggerEnters; }

void DoorCounter::onTriggerExit(engine::Collider&) { ++counts_->triggerExits; }

}  // namespace bench
