#pragma once
// Private to engine-platform: turns SDL's events into ours.
#include <optional>

#include <SDL2/SDL.h>

#include "engine/platform/PlatformEvent.h"

namespace engine {

// Our event for an SDL event, or nothing for events we do not pass on
// (mouse events that SDL synthesizes from touches, window events other than
// resizes and closes, unknown kinds). A pad that was just attached comes out
// as PadAdded with `pad` holding SDL's device index, not yet an instance id.
std::optional<PlatformEvent> translateEvent(const SDL_Event& event);

}  // namespace engine
