#pragma once
#include <glm/vec3.hpp>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A source as the listener hears it: in the listener's own frame (x right,
// y up, z forward), metres and metres per second.
struct HeardSource {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
};

// Spatial blend moves the source towards the listener (0: at the ears, so
// neither distance nor direction tells); the Doppler level scales the motion
// relative to the listener (0: no pitch shift from motion at all).
HeardSource hearFrom(const ListenerPose& listener, glm::vec3 position, glm::vec3 velocity, float spatialBlend,
                     float dopplerLevel);

}  // namespace engine
