#pragma once
#include "app/Options.h"

namespace app {

// Runs the game in a window with sound. In a build without the window
// front-end it says so and returns 1.
int runWindow(const Options& o);

}  // namespace app
