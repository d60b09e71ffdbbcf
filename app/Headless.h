#pragma once
#include "app/Options.h"

namespace app {

// Runs the game with no window and no sound, at a fixed real frame time,
// until the script quits or --max-seconds (default 600) of real run time.
int runHeadless(const Options& o);

}  // namespace app
