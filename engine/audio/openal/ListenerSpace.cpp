/*
 * Works out where a source stands and how it moves relative to the listener: at blend 0.5, one 10
 * m away lands at 5 m.
 */
#include "engine/audio/openal/ListenerSpace.h"

#include <algorithm>

namespace engine {

HeardSource hearFrom(const ListenerPose& listener, glm::vec3 position, glm::vec3 velocity, float spatialBlend,
                     float dopplerLevel) {
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  float doppler = std::clamp(dopplerLevel, 0.0f, 5.0f);
  glm::quat toListener = glm::inverse(listener.rotation);
  HeardSource h;
  h.position = blend * (toListener * (position - listener.position));
  // Blend scales velocity too, so blend 0 also removes Doppler.
  h.velocity = blend * doppler * (toListener * (velocity - listener.velocity));
  return h;
}

}  // namespace engine
